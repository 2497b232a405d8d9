#pragma once

#include "app/reportwindow.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;

// The receivable titles still open that fall due in a period, with the days
// each is overdue, by the customer's name, the kind of species or the
// customer's state; card titles never appear.
class TfrmRelTitulosAbertos : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmRelTitulosAbertos(QWidget *owner = nullptr);

    DateEdit *d1 = nullptr;
    DateEdit *d2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QComboBox *DBLookupComboBox1 = nullptr;
    QGroupBox *RadioGroup1 = nullptr;
    QButtonGroup *moedas = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *lblTotal = nullptr;
    QLabel *lblQtde = nullptr;
    platform::Query *qryLista = nullptr;
    platform::Query *qryTotal = nullptr;
    platform::Query *qryUF = nullptr;

    void btnPesquisarClick();
    void DBLookupComboBox1CloseUp();
    void SpeedButton2Click();

private:
    // The list and its totals under the conditions given.
    void search(const QString &conditions, QVariantMap values);
    // The list last searched was the state's (its list's pick), not the
    // name's and species'.
    bool m_byState = false;
};
