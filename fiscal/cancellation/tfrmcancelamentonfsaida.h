#pragma once

#include "app/tfrmmodelo.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class DBGrid;
class Query;
class RadioGroup;
} // namespace platform

// The outgoing invoices of every kind, to cancel one: its fiscal stock comes
// back, it is stamped cancelled (its rows stay) and its order may be
// invoiced again.
class TfrmCancelamentoNFSaida : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmCancelamentoNFSaida(QWidget *owner = nullptr);

    static const QString kJaCancelada;
    static const QString kCancelar;
    static const QString kTransmitida;
    static const QString kMercadoriasRetornaram;

    platform::Query *qryNotas = nullptr;
    QPushButton *btnSair = nullptr;
    platform::RadioGroup *rgTipos = nullptr;
    platform::RadioGroup *rgFiltro = nullptr;
    QLabel *lblPrompt = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QAction *CancelarNotaFiscal1 = nullptr;

    void AbreConsulta();
    void rgFiltroClick();
    void CancelarNotaFiscal1Click();
    void btnSairClick();

private:
    void createControls();
    void layOut();
    void connectHandlers();
};
