#pragma once

#include "app/reportwindow.h"

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace platform {
class RadioGroup;
}

// The orders' commission, pending or confirmed, in a period of order dates:
// confirmed once the order has passed the cash desk, put back to pending,
// its percentage changed, and its lines shown with their own commission.
class TfrmManutComissao : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmManutComissao(QWidget *owner = nullptr);

    platform::Query *qryLista = nullptr;
    platform::Query *qryTotal = nullptr;
    platform::Query *qryVend = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnSair = nullptr;
    DateEdit *dt1 = nullptr;
    DateEdit *dt2 = nullptr;
    QComboBox *DBLookupComboBox1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    platform::RadioGroup *RadioGroup2 = nullptr; // Pesquisa: Cliente, Nome Fantasia, Pedido
    platform::RadioGroup *RadioGroup1 = nullptr; // Filtro: Confirmados, Pendentes
    QLineEdit *Edit1 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblTotal = nullptr;
    QAction *PedidoConfirmado1 = nullptr;
    QAction *PedidoPendente1 = nullptr;
    QAction *AlterarComisso1 = nullptr;
    QAction *ExibirItens1 = nullptr;

    void btnPesquisarClick();
    void CheckBox1Click();
    void PedidoConfirmado1Click();
    void PedidoPendente1Click();
    void AlterarComisso1Click();
    void ExibirItens1Click();

private:
    // The search again, back on the order.
    void searchAgainOn(qint64 numped);
    void actOnListed(qint64 numped, const std::function<void()> &change);
    // The salespeople who take commission into the list, the one chosen kept.
    void fillSalespeople();
    bool hasOrder() const;
    qint64 currentOrder() const;
};
