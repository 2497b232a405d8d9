#pragma once

#include "app/refreshingcombo.h"
#include "app/reportwindow.h"

class QComboBox;

namespace platform {
class RadioGroup;
}

// The products whose physical stock has fallen to their minimum or below,
// to be bought or made again, and their listing by section.
class TfrmRelatorioReabastecimento : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmRelatorioReabastecimento(QWidget *owner = nullptr);

    QPushButton *btnAtualizar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    RefreshingCombo *cbDepartamento = nullptr;
    QLabel *lblDepartamento = nullptr;
    RefreshingCombo *cbSecao = nullptr;
    QLabel *lblSecao = nullptr;
    QCheckBox *chkDepartamento = nullptr;
    QCheckBox *chkSecao = nullptr;
    QCheckBox *chkComEstoque = nullptr;
    QLineEdit *edtDescricao = nullptr;
    platform::RadioGroup *rgTipo = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *lblQuantidade = nullptr;
    platform::Query *qryProdutos = nullptr;
    platform::Query *qryQuantidade = nullptr;
    platform::Query *qryImpressao = nullptr;
    platform::Query *qrySecoes = nullptr;
    platform::Query *qryDepartamentos = nullptr;

    void btnAtualizarClick();
    void btnImprimirClick();
    void chkSecaoClick();
    void chkDepartamentoClick();
    // The section list as the mouse opens it: the department's sections while
    // that filter is on, else every section.
    void cbSecaoDropDown();
    void cbDepartamentoCloseUp();
    void cbSecaoCloseUp();

private:
    // The conditions of the type, stock and description filters, and their values.
    QString productFilters(QVariantMap &values) const;
    // The department's sections (every section when null) as the list's
    // items: the first chosen, or the one chosen before when `keepChosen`
    // and the new list still has it.
    void loadSections(const QVariant &coddepto, bool keepChosen = false);
    void loadDepartments();
    void printSections(platform::PrintJob &job, int &line);

    QVariant m_sectionsOf; // the department whose sections the list holds; null: all
};
