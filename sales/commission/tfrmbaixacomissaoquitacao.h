#pragma once

#include "app/reportwindow.h"
#include "platform/numbers/money.h"

#include <optional>

class QAction;
class QLabel;
class QPushButton;

// Pays salespeople their commission on the titles customers have settled in
// a period: the list per salesperson, the payment booked as a paid payable,
// the printed list and the receipt the salesperson signs.
class TfrmBaixaComissaoQuitacao : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmBaixaComissaoQuitacao(QWidget *owner = nullptr);

    platform::Query *qryLista = nullptr;
    platform::Query *qryTotal = nullptr;
    platform::Query *qryParametros = nullptr;
    QPushButton *btnSair = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnPesquisar = nullptr;
    DateEdit *d1 = nullptr;
    DateEdit *d2 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *lblVenda = nullptr;
    QLabel *lblComissao = nullptr;
    QAction *Detalhamento1 = nullptr;
    QAction *PagarComissao1 = nullptr;
    QAction *ReciboComissao1 = nullptr;

    // False when the period is not made of dates (the user was told).
    bool search();
    void btnPesquisarClick();
    void btnImprimirClick();
    void btnSairClick();
    void Detalhamento1Click();
    void PagarComissao1Click();
    void ReciboComissao1Click();

private:
    // The row a click acts on. A list lost with the connection at its last
    // read is read again first, on the salesperson highlighted then: the
    // click goes on only while that row shows the figures last seen;
    // otherwise the list, as it now is, is all the click shows.
    bool rowInHand();
    struct Shown
    {
        qint64 codfunc = 0;
        platform::Money sales;
        platform::Money commission;
    };
    std::optional<Shown> m_shown;
};
