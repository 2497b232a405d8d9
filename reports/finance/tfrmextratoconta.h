#pragma once

#include "app/refreshingcombo.h"
#include "app/reportwindow.h"
#include "reports/finance/accounthandoffs.h"
#include "reports/finance/accountstatement.h"

class QCheckBox;
class QComboBox;
class QLabel;

// The statement of one management account over the period of the statement
// of every account, narrowed or not to one bank or cash box, with a printout
// carrying the running balance.
class TfrmExtratoConta : public ReportWindow, public platform::Takes<AccountOfStatement>
{
    Q_OBJECT

public:
    explicit TfrmExtratoConta(QWidget *owner = nullptr);
    void prepare(const AccountOfStatement &account) override;

    DateEdit *dt1 = nullptr;
    DateEdit *dt2 = nullptr;
    QLabel *lblConta = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    RefreshingCombo *DBLookupComboBox1 = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryLivro = nullptr;
    platform::Query *qryFiguras = nullptr;
    platform::Query *qryBanco = nullptr;
    QLabel *lblSaldoAnterior = nullptr;
    QLabel *lblEntradas = nullptr;
    QLabel *lblSaidas = nullptr;
    QLabel *lblSaldoAtual = nullptr;

    void btnPesquisarClick();
    void btnImprimirClick();
    void CheckBox2Click();
    void loadBanks();

    const accountstatement::Figures &figures() const { return m_figures; }

private:
    QLabel *figure(const QString &caption, const char *name);
    QVariant m_codconta;
    accountstatement::Figures m_figures;
};
