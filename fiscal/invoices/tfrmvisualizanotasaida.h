#pragma once

#include "app/handoffs.h"
#include "app/tfrmmodelo.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace platform {
class DBGrid;
class Query;
class RadioGroup;
} // namespace platform

// Every outgoing invoice with its customer, found by the beginning of a
// customer's name or document, the invoice's number or its key; a row opens
// the invoice in the edit window.
class TfrmVisualizaNotaSaida : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmVisualizaNotaSaida(QWidget *owner = nullptr);

    platform::Query *qryNotas = nullptr;
    platform::RadioGroup *rgFiltros = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QPushButton *btnSair = nullptr;

    void AbreConsulta();
    void DBGrid1DblClick();
    void btnSairClick();

private:
    void createControls();
    void layOut();
    void connectHandlers();
};

// One outgoing invoice edited as it stands: header, taxes, carrier and lines,
// no value worked out from another. An invoice sent to the tax authority is
// shown, never changed. A changed product or quantity on a valid goods
// invoice moves the fiscal stock by the difference, so that what its
// cancellation gives back is what it took.
class TfrmEdicaoNFSaida : public TfrmModelo, public platform::Takes<ChosenInvoice>
{
    Q_OBJECT

public:
    explicit TfrmEdicaoNFSaida(QWidget *owner = nullptr);

    void prepare(const ChosenInvoice &invoice) override;

    static const QString kTransmitida;

    platform::Query *qryNota = nullptr;
    platform::Query *qryItens = nullptr;
    platform::Query *qryCliente = nullptr;
    platform::Query *qryCFOP = nullptr;

    QTabWidget *pgcNota = nullptr;
    QLineEdit *edtCodCli = nullptr, *edtCFOP = nullptr;
    QLabel *lblDescCFOP = nullptr;
    platform::RadioGroup *rgModFrete = nullptr;
    platform::DBGrid *grdItens = nullptr;
    QPushButton *btnSair = nullptr;

    void edtCodCliExit();
    void edtCFOPExit();
    void rgModFreteClick();
    void btnSairClick();

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void readLines();
    void showCFOP();
    void showFreightPayer();
    // Every line of the invoice takes the header's customer (on opening).
    void alignLines(qint64 codcli);
    void lockAll();
    bool tellRefused();
    // The customer code being written names a registered customer, or
    // none; otherwise told, the keyboard in the code.
    bool customerRegistered();
    // The invoice being changed cancelled at another workstation since it
    // was read: said so, the typing given up and the invoice only shown.
    bool leftWhenLost();

    ChosenInvoice m_invoice;
    QList<QWidget *> m_tabs;
    bool m_refusedSent = false;
    QString m_discountOver; // the words of a discount past the products, to be told
};
