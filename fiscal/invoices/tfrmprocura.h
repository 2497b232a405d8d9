#pragma once

#include "app/handoffs.h"
#include "app/tfrmmodelo.h"
#include "fiscal/invoices/nfefromorder.h"
#include "platform/windowregistry.h"

class QAction;
class QMenu;
class QPushButton;

namespace platform {
class DateEdit;
class DBGrid;
class Query;
} // namespace platform

// The counted orders of the customer picked in "Procura de Pedido", over a
// period ("Procurar Pedido"): a double click (or Enter) on an order makes its
// NF-e; "Limpar Número de Nota" lets an order be invoiced again.
class TfrmProcura : public TfrmModelo, public platform::Takes<InvoiceCustomer>
{
    Q_OBJECT

public:
    explicit TfrmProcura(QWidget *owner = nullptr);
    void prepare(const InvoiceCustomer &customer) override;

    static const QString kJaGerada;
    static const QString kGerar;
    static const QString kNaoEncontrado;
    static const QString kSemItens;
    static const QString kLimpar;

    platform::Query *qryPedidos = nullptr;
    platform::DateEdit *edtDataInicial = nullptr;
    platform::DateEdit *edtDataFinal = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *LimparNumerodeNota1 = nullptr;

    void btnPesquisarClick();
    void DBGrid1DblClick();
    void GerarNotaNFe(qint64 numped);
    void LimparNumerodeNota1Click();
    void btnSairClick();

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void showOrder(qint64 numped);

    QVariant m_codcli;
    QHash<qint64, invoicing::nfe::ListedLines> m_lines;
};
