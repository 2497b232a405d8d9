#pragma once

#include "app/tfrmmodelo.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;

namespace platform {
class DateEdit;
class DBGrid;
class Query;
} // namespace platform

// The billed orders waiting for their invoice: the fiscal clerk finds the
// order and double-clicks it (or presses a key on it) to build its goods
// invoice, which opens on the invoice screen to be completed and printed;
// an order already invoiced shows its valid invoice instead.
class TfrmGeraNotaFiscal : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmGeraNotaFiscal(QWidget *owner = nullptr);

    static const QString kConsumidor;
    static const QString kNaoHabilitado;
    static const QString kJaFaturado;
    static const QString kEmitirAgora;
    static const QString kCalcados;
    static const QString kSemItens;

    platform::Query *qryPedidos = nullptr;

    QPushButton *btnGeraArqNFe = nullptr; // the main window's OpGeraArqNFe
    QPushButton *btnSair = nullptr;
    QCheckBox *chkClienteEspecial = nullptr;
    QLineEdit *edtCliente = nullptr;
    QPushButton *btnPesquisar = nullptr;
    platform::DateEdit *edtDataInicial = nullptr;
    platform::DateEdit *edtDataFinal = nullptr;
    QCheckBox *chkPendentes = nullptr;
    QCheckBox *chkNaoFaturados = nullptr;
    QCheckBox *chkSomenteVendas = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *DesistiudaCompra1 = nullptr;

    void AbreConsulta();
    void DBGrid1DblClick(); // the generation of the selected order
    void DesistiudaCompra1Click();
    void btnSairClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void openInvoice(qint64 numnota, qint64 codcli, qint64 numtranssaida);
};
