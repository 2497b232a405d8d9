#pragma once

#include "app/handoffs.h"
#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/numbers/money.h"
#include "sales/entry/ordersave.h"
#include "sales/entry/ordershown.h"
#include "sales/entry/productsalerules.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class QAction;
class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TStatusPanels;

namespace platform {
class DateEdit;
}

// The product sales form: a seller takes an order of a customer, line by
// line, as an internal sale, an external sale or a pre-sale, with or without
// a commissioned salesperson. The order is in the database from New on and
// each line from its insertion; Save closes it (totals, stock, the pending
// title of an external sale or pre-sale, the printouts); Cancel deletes it.
// A line priced below the product's cost or minimum price goes in only
// through a supervisor's release.
class TfrmVendaDeProdutos : public TfrmModelo, public platform::Takes<UnsavedOrderToFinish>
{
    Q_OBJECT

public:
    explicit TfrmVendaDeProdutos(QWidget *owner = nullptr);

    // A new one left before its Save, offered at a login to be finished.
    void prepare(const UnsavedOrderToFinish &order) override;

    // Header.
    QPushButton *btnNovo = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnLocalizar = nullptr;
    QPushButton *btnDolar = nullptr;
    QPushButton *btnSair = nullptr;
    QLabel *Label8 = nullptr; // "Pedido: " and the number
    QLineEdit *edtIndice = nullptr;

    // Line entry.
    QGroupBox *RadioGroup1 = nullptr; // "Tipo de Pesquisa:"
    QButtonGroup *RadioGroup1Items = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtQt = nullptr;
    QLineEdit *edtVlUnit = nullptr;
    QLineEdit *edtdesconto = nullptr;
    QLineEdit *edtliquido = nullptr;
    QLineEdit *edtindicegr = nullptr;
    QLineEdit *edtVlTotal = nullptr;
    QLineEdit *edtMaoObra = nullptr;
    QLineEdit *edtKgEntrada = nullptr;
    QLineEdit *edtKgSaida = nullptr;
    QLineEdit *edtBanho = nullptr;
    QLineEdit *edtUmGr = nullptr;
    QPushButton *btnInserir = nullptr;
    QFrame *pnlItens = nullptr; // the line entry, with its popup menu
    QAction *Observacao1 = nullptr; // "Observação para a Produção"

    // The product found.
    QLabel *lblDescricao = nullptr;
    QLabel *lblEstoque = nullptr;
    QLabel *lblEstoqueIdeal = nullptr;
    QLabel *lblFracao = nullptr;
    QLabel *lblMenorPreco = nullptr;
    QLabel *lblComissao = nullptr;
    QLabel *lblComissaoExterna = nullptr;
    QLabel *lblQtMinima = nullptr;
    QLabel *lblUnd = nullptr;
    QLabel *lblReferencia = nullptr;
    QLabel *lblLocalizacao = nullptr;

    // The order.
    QLineEdit *edtCodCliente = nullptr;
    QLabel *lblCliente = nullptr;
    QLabel *lblEndereco = nullptr;
    QLabel *lblBairro = nullptr;
    QLabel *lblCidade = nullptr;
    QLabel *lblCnpj = nullptr;
    QLabel *lblCpf = nullptr;
    QLabel *lblLimCred = nullptr;
    QLabel *lblSaldo = nullptr;
    QLabel *lblTotAberto = nullptr;
    QLabel *lblAtraso = nullptr;
    QLabel *lblCompras = nullptr;
    QGroupBox *rgTipoPedido = nullptr; // "Tipo de Venda:"
    QButtonGroup *rgTipoPedidoItems = nullptr; // 0 "Interna", 1 "Externa", 2 "Pré-Venda"
    QGroupBox *RGTipo = nullptr; // "Tipo:"
    QButtonGroup *RGTipoItems = nullptr; // 0 "Vendas", 1 "Orçamentos", 2 "Serviços"
    QLineEdit *edtCodfunc = nullptr;
    QComboBox *rgFunc = nullptr;
    QLineEdit *edtComanda = nullptr;
    platform::DateEdit *edtPrazo = nullptr;
    QPushButton *Button2 = nullptr; // "Obs. Pedido"

    // Lines and totals.
    platform::DBGrid *DBGrid1 = nullptr;
    platform::DBGrid *DBGrid2 = nullptr; // the plating services
    QAction *ExcluirItem1 = nullptr;
    QAction *LanarcomoTroca1 = nullptr;
    QLabel *lblVolumes = nullptr;
    QLabel *lblPeso = nullptr;
    QLabel *lblTotal = nullptr;
    QLabel *lblMiudeza = nullptr;
    QLabel *lblCorrente = nullptr;

    // The observation.
    QFrame *Panel6 = nullptr;
    QLineEdit *DBEdit1 = nullptr;
    QPushButton *Button1 = nullptr; // "X Fechar"

    TStatusPanels *StatusBar1 = nullptr;
    QTimer *Timer1 = nullptr;

    platform::Query *tblPedido = nullptr;
    platform::Query *qryItensPedido = nullptr;
    platform::Query *qryTotal = nullptr;
    platform::Query *qryMiudeza = nullptr;
    platform::Query *qryCorrente = nullptr;
    platform::Query *qryPeso = nullptr;
    platform::Query *qryPedido = nullptr;
    platform::Query *qryCliente = nullptr;
    platform::Query *qryAtraso = nullptr;
    platform::Query *qryTotAberto = nullptr;
    platform::Query *qryCompras = nullptr;
    platform::Query *qryFuncionario = nullptr;
    platform::Query *qryParametros = nullptr;
    platform::Query *qryEmpresa = nullptr;
    platform::Query *qryUsuario = nullptr;
    platform::Query *qryParcelas = nullptr;
    platform::Query *qryProduto = nullptr;

    // The order in hand (0: none) and the salesperson named at New.
    qint64 currentOrder() const { return m_numped; }
    QString salespersonCode() const { return m_codVendedor; }
    bool commissionFlag() const { return m_comissao; }

    // Order life cycle.
    void btnNovoClick();
    void edtCodCliExit();
    void edtCodClienteExit(); // without the credit checks
    void edtPrazoExit();
    void Button2Click();
    void Button1Click();
    virtual void btnSalvarClick();
    void btnCancelarClick();
    void btnLocalizarClick();
    // The order search's pick; false, with the user told why, when the order
    // may not be changed any more.
    bool reloadOrder(const QVariant &numped);
    void btnDolarClick();
    virtual void btnSairClick();

    // Lines.
    void RadioGroup1Click();
    virtual void edtCodProdExit();
    void edtQtExit();
    virtual void edtVlUnitExit();
    void edtdescontoExit();
    void edtliquidoExit();
    void edtKgSaidaChange();
    void RGTipoClick();
    virtual void btnInserirClick();
    virtual void ExcluirItem1Click();
    void LanarcomoTroca1Click();

protected:
    // The order edit window's switch: Save takes the header's discount off
    // the net total instead of clearing it.
    bool m_orderDiscount = false;

    bool eventFilter(QObject *watched, QEvent *event) override;

    // The steps the order edit window builds on.
    enum class Buttons { Opened, New, Saved, SavedEmpty, Cancelled, Reloaded };

    void createDatasets();
    void createControls();
    void createOrderControls();
    void createLineControls();
    void layOut();
    void connectHandlers();
    void FormCreate();

    void setButtons(Buttons state);
    void setEntryEnabled(bool on);
    void resetEntryFields(const QString &quantity);
    void reopenParameters();
    QString parameter(const char *name) const;
    void openOrder(qint64 numped);
    void reopenLists();
    void closeLists();
    void showTotals();
    void refreshCustomer(const QVariant &codcli);
    bool lookUpCustomer(bool creditChecks);
    void showCredit(platform::Money orderTotal);
    void showServiceFigures();
    // The product of the typed code by the search type (0 internal code,
    // 1 bar code, 2 reference) into qryProduto; whether one was found.
    bool lookUpProduct(int mode, const QString &code);

    // Reading and writing the entry fields.
    platform::Money fieldValue(const QLineEdit *edit) const;
    // The quantity fields take whole numbers for a product sold by the piece.
    void wholeQuantities(bool whole);
    productsale::LineInput lineInput() const;
    bool chainProduct() const;
    productsale::ProductCosts productCosts() const;
    platform::Money lineRate() const;
    // The price check: whether the insertion goes on (false when the seller
    // stopped it or a release dialog took the line).
    bool priceCheck();
    void openRelease(QStringView window);
    // The insertion's checks, then the line and the totals.
    bool insertionAllowed();
    void insertTypedLine();

    // Save's writes, in one transaction.
    enum class SaveOutcome { Saved, Refused, ClosedElsewhere };
    // The stamps of a Save, and the header's totals it writes.
    ordersave::HeaderFigures writeSaveTotals();
    SaveOutcome writeSave(bool *askInstallments);
    void billAtSave(const QVariant &codcli);
    void printOrder();
    void deleteEmptyOrder();

    QWidget *m_serviceRow = nullptr;  // the plating services' fields
    QWidget *m_classTotals = nullptr; // "Miudeza:" and "Corrente:"
    qint64 m_numped = 0;
    // The order in hand was a saved one when it was taken.
    bool m_openedSaved = false;
    // The order in hand lost at another workstation since it was taken
    // (deleted or cancelled): said so, and the change given up; true then,
    // and the press stops. Asked before every press while it is in edit.
    virtual bool leftWhenLost();
    void showNoOrder();
    QString m_codVendedor = QStringLiteral("0");
    bool m_comissao = false;
    productsale::Profit m_profit;
    platform::Money m_subtotal;

    // A line as the grid shows it, for a deletion or an exchange to compare
    // under the order's lock.
    using LineShown = ordershown::LineAsShown;
    static LineShown lineShown(const platform::Query &lines);
    // The lines as the grid shows them (none when it shows none).
    QList<LineShown> linesShown() const;
    // What changed in the lines since the grid read `shown` (a line changed,
    // gone or added), in the clerk's words; empty when they hold. Under the
    // order's lock inside a transaction.
    QString linesChanged(const QList<LineShown> &shown) const;
    // The lines as the Save's question showed them, held by its write.
    QList<LineShown> m_saveLines;
    // A refusal over the order (a line changed, gone or added elsewhere):
    // the window shows the whole order as it now is, the lines read again
    // and the header under what was typed, and the clerk is told every
    // change, the header's among them, so that the same press then goes
    // through over what the window shows.
    void tellLineRefused(const QString &refusal);
    // Runs a step that writes over the order's header. Refused because
    // another workstation changed the order, the header has been read again
    // under what was typed (tblPedido's way after a change): the lines and
    // totals are read again with it, so that the window shows the order as
    // it now is, the refusal told already: the step's own outcome says it
    // did not write.
    void overHeader(const std::function<void()> &step);
    void showCustomerOfHeader();

private:
    QList<QWidget *> m_entryFields;
    QHash<QObject *, std::function<void()>> m_exitSteps;
    QList<QLineEdit *> m_quantityEdits;
    QList<QLineEdit *> m_numberEdits;
    bool m_inExitStep = false;
};
