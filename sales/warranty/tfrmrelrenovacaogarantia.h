#pragma once

#include "app/reportwindow.h"
#include "sales/reportfields.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The products sold whose warranty falls due in a period, one row per order,
// so that the shop calls the customers to renew or exchange them; records
// the exchange of a line.
class TfrmRelRenovacaoGarantia : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmRelRenovacaoGarantia(QWidget *owner = nullptr);

    // The items of "Filtrar Pesquisa:".
    enum CustomerFilter { ByName, ByTradeName, ByPhone };

    platform::Query *qryLista = nullptr;
    platform::Query *qryCidades = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnSair = nullptr;
    QPushButton *btnImprimir = nullptr;
    DateEdit *d1 = nullptr;
    DateEdit *d2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QGroupBox *RadioGroup1 = nullptr;
    QButtonGroup *filtros = nullptr;
    QCheckBox *CheckBox1 = nullptr; // "Filtrar por Cidade"
    sales::ListCombo *cbCidade = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QAction *InformarTroca1 = nullptr;

    void btnPesquisarClick();
    void btnImprimirClick();
    void btnSairClick();
    void CheckBox1Click();
    void InformarTroca1Click();

private:
    void createControls();
    void layOut();
    void connectHandlers();
    // Lines of billed orders whose product has a warranty get the day it
    // falls due, once.
    static void fillExpectedExchangeDates();
    // The cities of customers with a warranty line not exchanged due in the
    // period; at opening, of lines also sold in the period.
    void readCities(bool soldInPeriod);
};
