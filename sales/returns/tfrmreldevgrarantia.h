#pragma once

#include "app/reportwindow.h"

class QLineEdit;
class QPushButton;

// The returns of a period with at least one line, by the customer of their
// lines, newest first; reprints the highlighted one.
class TfrmRelDevGrarantia : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmRelDevGrarantia(QWidget *owner = nullptr);

    platform::Query *qryLista = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    DateEdit *d1 = nullptr;
    DateEdit *d2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;

    void btnPesquisarClick();
    void btnImprimirClick();

protected:
    void FormKeyDown(QKeyEvent *event) override;
};
