#pragma once

#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
namespace platform {
class DateEdit;
class PrintJob;
class RadioGroup;
}

// "Relação de Entrada de Mercadorias": the incoming invoices of a period by
// entry type and supplier, and their items by product, with totals; prints
// the list, the items or one invoice with its items. It only reads.
class TfrmRelEntradaMercadorias : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmRelEntradaMercadorias(QWidget *owner = nullptr);

    platform::DateEdit *dt1 = nullptr;
    platform::DateEdit *dt2 = nullptr;
    platform::RadioGroup *rgTipo = nullptr; // Simples Remessa, Entrada Reguladora, Compra de Mercadoria, Todas
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr; // "Lista de Notas", "Lista de Itens"

    QLineEdit *edtFornecedor = nullptr;
    QPushButton *btnImprimirNotas = nullptr;
    QLabel *lblTotalNotas = nullptr;
    QLabel *lblQtNotas = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Imprimirestanota1 = nullptr;
    QLabel *lblObs = nullptr;

    QLineEdit *edtProduto = nullptr;
    QPushButton *btnImprimirItens = nullptr;
    QLabel *lblTotalItens = nullptr;
    QLabel *lblQtItens = nullptr;
    platform::DBGrid *DBGrid2 = nullptr;

    platform::Query *qryNotas = nullptr;
    platform::Query *qryTotalNotas = nullptr;
    platform::Query *qryItens = nullptr;
    platform::Query *qryTotalItens = nullptr;
    platform::Query *qryItensNota = nullptr;

    void btnPesquisarClick();
    void dt1Exit();
    void dt2Exit();
    void btnImprimirNotasClick();
    void btnImprimirItensClick();
    void Imprimirestanota1Click();

    // The character-mode printouts, for the tests.
    void printInvoiceList(platform::PrintJob &job);
    void printOneInvoice(platform::PrintJob &job);

private:
    QString typeCaption() const;
    QString typeCondition() const;
    QString period() const;
    void printHeader(platform::PrintJob &job, int page);
    void printInvoiceLine(platform::PrintJob &job);
};
