#pragma once

#include "app/refreshingcombo.h"
#include "app/reportwindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// What the two payables lists share: the period, the supplier filter (a box
// and a code, the supplier's name beside it) and the branch filter (a box
// and the companies' list). The filters' conditions are bound, never typed
// into the statement.
class PayablesListWindow : public ReportWindow
{
    Q_OBJECT

public:
    explicit PayablesListWindow(QWidget *owner, const QString &periodCaption, PeriodDefault period,
                                const QString &supplierCaption);

    DateEdit *edtDt1 = nullptr;
    DateEdit *edtDt2 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLabel *lblFornecedor = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    RefreshingCombo *DBLookupComboBox2 = nullptr;
    QLabel *lblFilial = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnSair = nullptr;
    platform::Query *qryFornec = nullptr;
    platform::Query *qryEmpresa = nullptr;

    virtual void btnPesquisarClick() = 0;
    void CheckBox1Click();
    void CheckBox2Click();
    void Edit1Exit();
    void loadCompanies();

protected:
    // " and p.CodFilial = :filial" and "  and p.codfornec = :fornec" while
    // their boxes are checked, with their values.
    QString filters(QVariantMap &values) const;
    // "Filial" of the designs: the chosen company, or "TODAS".
    QString branchName() const;
    // Ends the constructor of the window built on this one.
    void finishLayout();
};
