#pragma once

#include "app/tfrmmodelo.h"
#include "finance/cashdesk/billing.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;

namespace platform {
class RadioGroup;
class DBGrid;
class Query;
} // namespace platform

// The cash desk: the saved orders waiting to be billed, billing one into its
// pending title (or a conta-corrente debit), the billed orders whose pending
// title waits for its payment split, the split and the reconciliations opened
// from there, and the reversal of a billing.
class TfrmFaturamento : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmFaturamento(QWidget *owner = nullptr);

    QLabel *lblHora = nullptr;
    QPushButton *btnRecebimentos = nullptr; // the main window's OpRecebimentos
    QPushButton *btnEncerrar = nullptr;     // closes the cash day, from any tab
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;

    QLabel *Label26 = nullptr;
    QLineEdit *edtCliente = nullptr;
    platform::RadioGroup *RadioGroup1 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Gerar1 = nullptr;
    QAction *AlterarCliente1 = nullptr;

    QLabel *Label27 = nullptr;
    QLineEdit *edtNome = nullptr;
    platform::RadioGroup *RadioGroup2 = nullptr;
    platform::DBGrid *DBGrid2 = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblTotal = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *ParcelarPedido1 = nullptr;
    QAction *ConciliarCliente1 = nullptr;
    QAction *ConciliarSelecionados1 = nullptr;
    QAction *Estornar1 = nullptr;

    // The open cash day ("Valores Recebidos").
    platform::DBGrid *DBGrid4 = nullptr; // analytic: title by title
    platform::DBGrid *DBGrid3 = nullptr; // synthetic: per species
    QPushButton *btnAtualizar = nullptr;
    QPushButton *SpeedButton2 = nullptr; // the conference report
    QLabel *lblTotalFaturamento = nullptr;
    QMenu *PopupMenu4 = nullptr;
    QAction *LancarAbastecimento1 = nullptr;
    QAction *LancarSangria1 = nullptr;

    platform::Query *qryFaturar = nullptr;
    platform::Query *qryAnalitico = nullptr;
    platform::Query *qrySintetico = nullptr;
    platform::Query *qryTotalFaturamento = nullptr;
    platform::Query *qryPendentes = nullptr;
    platform::Query *qryTotalPendentes = nullptr;
    platform::Query *qryMoedaBordero = nullptr;

    void GerarClick();             // billing of the highlighted order
    void ParcelarPedidoClick();    // the payment split of the highlighted pending title
    void ConciliarClienteClick();
    void ConciliarSelecionadosClick();
    void EstornarClick();
    void AlterarClienteClick();
    void btnSairClick();
    void btnAtualizarClick();
    void SpeedButton2Click(); // "Imprimir"
    void btnEncerrarClick();
    void edtClienteChange();
    void edtNomeChange();
    void RadioGroup1Click();
    void RadioGroup2Click();

private:
    void createControls();
    void createCashDayControls();
    void layOut();
    void connectHandlers();
    void refreshLists();
    void showPendingOf(qint64 numped);
    void refreshCashDay();
    // The customer each order and pending title the lists show was read
    // under (`all`: every row of both lists, else the highlighted pending
    // title and its order).
    QList<finance::cashdesk::CustomerShown> customersShown(bool all) const;
    // Refused: the customer of an order or title shown changed elsewhere.
    // Tells it and reads the lists again, so the next press acts on what
    // the clerk then sees.
    bool customerChangedElsewhere(const QList<finance::cashdesk::CustomerShown> &shown);

    QTimer *m_clock = nullptr;
};
