#pragma once

#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Liberação de Crédito": lets one order of a customer with overdue titles or
// without enough credit go ahead. The user types the order and the customer,
// sees the customer's titles overdue by 5 days or more and the credit still
// available, and justifies the release; OK stores one row in liberacoes,
// only for an order and a customer that both exist.
class TfrmLiberacoes : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmLiberacoes(QWidget *owner = nullptr);

    QLabel *lblUsuario = nullptr;
    QLineEdit *DBEdit2 = nullptr; // "PEDIDO"
    QLineEdit *DBEdit3 = nullptr; // "CÓDIGO CLIENTE"
    QLabel *DBText1 = nullptr;    // the customer's name
    QLabel *DBText2 = nullptr;    // address
    QLabel *DBText3 = nullptr;    // city
    QLabel *DBText4 = nullptr;    // state
    QLabel *DBText5 = nullptr;    // phone 1
    QLabel *DBText6 = nullptr;    // phone 2
    QLabel *lblLimite = nullptr;
    QLabel *lblDisponivel = nullptr;
    QPlainTextEdit *dbmmo1 = nullptr;
    platform::DBGrid *dbgrd1 = nullptr;
    QPushButton *btn1 = nullptr; // "OK <F2>"
    QPushButton *btn2 = nullptr; // "Cancelar <ESC>"

    platform::Query *tblLiberacoes = nullptr;
    platform::Query *qryPedido = nullptr;
    platform::Query *qryCliente = nullptr;
    platform::Query *qryAtraso = nullptr;

    void DBEdit2Exit();
    void DBEdit3Exit();
    void btn1Click();
    void btn2Click();

protected:
    void FormKeyDown(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createDatasets();
    void createControls();
    void layOut();
    void connectHandlers();
    void FormShow();

    // Each check tells the user when its value matches nothing; OK stays
    // enabled only while both have passed.
    bool checkOrder(bool tell);
    bool checkCustomer(bool tell);
    void setOkState();

    bool m_orderFound = false;
    bool m_customerFound = false;
    bool m_inExitStep = false;
};
