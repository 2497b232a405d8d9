#pragma once

#include "app/reportwindow.h"
#include "app/searchdialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
namespace platform {
class PrintJob;
class RadioGroup;
}

namespace extract {

// What the extract lists: a period, and a product named by its internal code,
// manufacturer's code or barcode (none: every product).
enum class ProductKey { Internal, Manufacturer, Barcode };
struct Search
{
    QDate first;
    QDate last;
    bool onlySimpleDelivery = false; // "Somente Simples Remessa"
    bool byProduct = false;
    ProductKey key = ProductKey::Internal;
    QString product; // the code typed, by `key`
};

// The fiscal movement of the period: lines of incoming documents of the types
// with 'A', and lines of the outgoing goods invoices with a series, neither
// cancelled (exits, and own entries, with their quantity negated), by date and
// number. Gives the statement and its values.
std::pair<QString, QVariantMap> statement(const Search &search);

} // namespace extract

// "Extrato de Produtos": the fiscal movement of the products in a period, on
// screen and printed; "Recalcular Estoque" rebuilds every fiscal stock.
class TfrmExtratoProd : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmExtratoProd(QWidget *owner = nullptr);

    DateEdit *dtInicial = nullptr;
    DateEdit *dtFinal = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnRecalcular = nullptr;
    QPushButton *btnSair = nullptr;
    QCheckBox *chkProduto = nullptr; // "Filtar por Produto"
    platform::RadioGroup *rgFiltros = nullptr;
    QLineEdit *Edit1 = nullptr;
    QCheckBox *chkSimplesRemessa = nullptr;
    QLabel *lblProduto = nullptr;
    QProgressBar *Gauge1 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryExtrato = nullptr;
    platform::Query *qryProduto = nullptr;

    void btnPesquisarClick();
    void btnImprimirClick();
    void btnRecalcularClick();
    void Edit1Exit();
    void chkProdutoClick();

    void print(platform::PrintJob &job);

private:
    extract::Search currentSearch() const;
    bool m_haveProduct = false;
    QString m_productName;
};

// "Procura Produtos": the resale products by description; the pick goes into
// the extract's product.
class TfrmProcProdExt : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcProdExt(QWidget *owner = nullptr);
};
