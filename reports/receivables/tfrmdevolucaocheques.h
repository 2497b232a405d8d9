/*
 * Declares the window for returned cheques, whose search and print handlers draw their bound
 * values from one private method.
 */
#pragma once

#include "app/reportwindow.h"

// The received cheques the bank returned in a period, by return date.
class TfrmDevolucaoCheques : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmDevolucaoCheques(QWidget *owner = nullptr);

    DateEdit *d1 = nullptr;
    DateEdit *d2 = nullptr;
    QLineEdit *edtCliente = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *lblQtde = nullptr;
    QLabel *lblTotal = nullptr;
    platform::Query *qryLista = nullptr;
    platform::Query *qryTotal = nullptr;
    // Opened by btnImprimirClick, while the grid stays on qryLista.
    platform::Query *qryImpressao = nullptr;

    void btnPesquisarClick();
    void btnImprimirClick();

private:
    // The binds shared by the three queries.
    QVariantMap values() const;
};
