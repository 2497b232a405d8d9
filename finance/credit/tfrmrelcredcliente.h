#pragma once

#include "app/reportwindow.h"

class QAction;
class QLineEdit;
class QPushButton;

// The credits of a period with their customers; a credit still available is
// reversed from here into a paid payable.
class TfrmRelCredCliente : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmRelCredCliente(QWidget *owner = nullptr);

    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnSair = nullptr;
    DateEdit *D1 = nullptr;
    DateEdit *D2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QAction *EstornarCredito1 = nullptr;
    platform::Query *qryCredito = nullptr;

    void btnPesquisarClick();
    void btnSairClick();
    void EstornarCredito1Click();
};
