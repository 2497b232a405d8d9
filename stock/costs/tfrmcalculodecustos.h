#pragma once

#include "app/handoffs.h"
#include "app/tfrmmodelo.h"
#include "stock/costs/costsheet.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class FieldSteps;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace platform {
class DBGrid;
class Query;
class RadioGroup;
}

// The cost sheet of one product: its unit cost from the purchase price and
// the purchase invoice's expenses and credits, its sale price from the cost,
// the percentages charged on the sale and a margin (or the margin from a typed
// price), the break-even price and the margin at the lowest price. The sheet
// edits the product's row and writes it at "Salvar".
class TfrmCalculoDeCustos : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmCalculoDeCustos(QWidget *owner = nullptr);

    // Header.
    QPushButton *btnAlterar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;
    platform::RadioGroup *rgFiltros = nullptr; // the quick lookup's key
    QLineEdit *Edit2 = nullptr;                // the quick lookup

    QTabWidget *PageControl1 = nullptr;
    QWidget *tsDetalhes = nullptr;
    QWidget *tsListagem = nullptr;

    // "Detalhes": the product.
    QLabel *lblcodprod = nullptr;
    QLabel *lbldescricao = nullptr;
    QLabel *lblReferencia = nullptr;
    QLabel *lblund = nullptr;
    QLabel *lblqtestoque = nullptr;
    QLabel *lblcustocont = nullptr; // double-click: the accounting-cost change
    QLabel *lblquota = nullptr;
    QLabel *lbldtultcusto = nullptr;
    QLabel *lblloginusuariocusto = nullptr;
    QPushButton *btnMateria = nullptr;
    QPushButton *btnCalcular = nullptr;

    // "Despesas e Créditos da Nota".
    QLineEdit *edtPCompra = nullptr;
    QLineEdit *edtGerencial = nullptr;
    QLineEdit *edtCredIcms = nullptr;
    QLineEdit *edtIpiEnt = nullptr;
    QLineEdit *edtPercICMSAntecipado = nullptr;
    QLineEdit *edtPercFrete = nullptr;
    QLineEdit *edtVlFreteEnt = nullptr;
    QLineEdit *edtPercIcmsFrete = nullptr;
    QLineEdit *edtPercSubstiruicao = nullptr;
    QLineEdit *edtCredPisCofins = nullptr;
    QLineEdit *edtCredCofins = nullptr;
    QLineEdit *edtCustoProducao = nullptr;
    // "Mecânica de Preços".
    QLineEdit *edtDebIcms = nullptr;
    QLineEdit *edtPerIRPJ = nullptr;
    QLineEdit *edtPerCSLL = nullptr;
    QLineEdit *edtPerCofins = nullptr;
    QLineEdit *edtDebPisCofins = nullptr;
    QLineEdit *edtIss = nullptr;
    QLineEdit *edtCOperacional = nullptr;
    QLineEdit *edtComissao = nullptr;
    QLineEdit *edtPerComissExt = nullptr;
    QLineEdit *edtPerConc = nullptr;
    QLineEdit *edtDebIPI = nullptr;
    QLineEdit *edtPUnit = nullptr;
    QLineEdit *edtMenorPreco = nullptr;
    // "Custos".
    QGroupBox *grpCustos = nullptr; // a click enables the margin
    QLineEdit *edtPerLucro = nullptr;
    QLineEdit *edtvllucromempreco = nullptr;

    // "Listagem".
    QLineEdit *Edit1 = nullptr;
    platform::RadioGroup *rgTipoProduto = nullptr;
    QCheckBox *cbPrVendaZerado = nullptr;
    QCheckBox *cbSomenteComEstoque = nullptr;
    QCheckBox *cbComissExtZero = nullptr;
    QCheckBox *cbComissIntZero = nullptr;
    QCheckBox *cbNaoMostrarExcluidos = nullptr;
    QLabel *lblQuantidade = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;

    platform::Query *tblCadProd = nullptr;
    platform::Query *qryLista = nullptr;
    platform::Query *qryEmpresa = nullptr;

    // The edit showing a figure column of the sheet ("dbedt" and the column
    // for the amounts that have no name of their own).
    QLineEdit *figureEdit(const QString &column) const { return m_edits.value(column.toLower()); }
    bool editing() const;

    // Handlers.
    void btnAlterarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnSairClick();
    void btnMateriaClick();
    void btnCalcularClick();
    void Edit2Exit();
    void DBGrid1DblClick();
    void fillList();
    void lblcustocontDblClick();
    void grpCustosClick();
    void edtPUnitExit();
    void edtPCompraExit();
    void edtMenorPrecoExit();

    // The calculations on the row being edited; false when one was refused
    // (the user was told why and the row kept what it held).
    bool RecalculaCusto();
    bool RecalculaMargem();
    bool CalculaLucroMenorPreco();

    // The raw-material windows hand the component totals of the product to the
    // sheet being edited, which then works the margin out again from them.
    // pcompra takes the acquisition value, gerencial the reference price,
    // punit and vlmenorpreco the cost, custocont the accounting cost when
    // there is one.
    void applyComponentCosts(const ComponentCostTotals &totals);
    // The accounting-cost change saved the row: the sheet's own pending figures
    // are written with it, and the sheet goes on editing.
    void accountingCostSaved();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void createHeader();
    QWidget *createDetailsPage();
    QWidget *createListPage();
    void layOut();
    QLabel *legend(const QString &kind, Qt::GlobalColor colour);
    void connectHandlers();

    QLineEdit *figure(const char *name, const char *column, const char *format);
    QLabel *shownColumn(const char *name, const char *column);
    void whenLeft(QLineEdit *edit, bool blankIsZero, std::function<void()> step);
    bool figureReads(QLineEdit *edit);
    void setFigureText(QLineEdit *edit, const QString &text);
    bool unitPriceChecked();

    costsheet::Sheet readSheet() const;
    void writeSheet(const costsheet::Sheet &sheet);
    bool apply(const costsheet::Outcome &outcome);

    void openProduct(const QVariant &codprod);
    void showKindButtons();
    void setEditingState(bool on);
    void setFiguresEnabled(bool on);

    FieldSteps *m_steps = nullptr;
    QHash<QString, QLineEdit *> m_edits; // by column, lower case
    QList<QLineEdit *> m_figureEdits;
    bool m_picked = false;
};
