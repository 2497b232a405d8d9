#pragma once

#include "app/refreshingcombo.h"
#include "app/reportwindow.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace platform {
class RadioGroup;
}

// The payables due in a period summed by management account, open, paid or
// all, for every account or one; printed account by account with the
// payments to suppliers and employees behind each sum.
class TfrmAnaliseDespesas : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmAnaliseDespesas(QWidget *owner = nullptr);

    DateEdit *edtPeriodo1 = nullptr;
    DateEdit *edtPeriodo2 = nullptr;
    platform::RadioGroup *RadioGroup1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    RefreshingCombo *DBLookupComboBox1 = nullptr;
    QPushButton *btnPesquisa = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryLista = nullptr;
    platform::Query *qryTotal = nullptr;
    platform::Query *qryContas = nullptr;
    platform::Query *qryPagamento = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblValor = nullptr;

    void btnPesquisaClick();
    void btnImprimirClick();
    void CheckBox1Click();
    // The accounts of the combo: those with payables due in the period on the screen.
    void loadAccounts();

private:
    // The conditions of the choices on the screen (the payment state, the
    // account) and the values they bind, for the list and its printout alike.
    struct Conditions
    {
        QString filtro;
        QString conta;
        QVariantMap values;
    };
    Conditions conditions() const;

    bool m_searchAfterClose = false; // the list just closed: its search is on its way
};
