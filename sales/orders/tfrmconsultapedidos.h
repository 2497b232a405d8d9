#pragma once

#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "sales/orders/orderdata.h"
#include "sales/prints/orderprints.h"

#include <QString>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
struct OrderExtra;

namespace platform {
class DateEdit;
class PrintJob;
struct PrintProfile;
} // namespace platform

// "Consulta de Pedidos": the orders of every kind (quotes, sales, service
// orders) found by period, billing, kind, sale type, distributor, salesperson
// and text, one grid row per order coloured by its kind; each kind's pop-up
// menu reprints, exports or inspects the chosen order. A salesperson sees only
// his own orders.
class TfrmConsultaPedidos : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmConsultaPedidos(QWidget *owner = nullptr);

    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnImp = nullptr;
    QPushButton *btnSair = nullptr;

    platform::DateEdit *d1 = nullptr;
    platform::DateEdit *d2 = nullptr;
    QCheckBox *CheckBox2 = nullptr; // "FILTRAR": the period
    QSpinBox *SpinEdit1 = nullptr;  // row limit; 0: none
    QGroupBox *RadioGroup2 = nullptr;
    QButtonGroup *RadioGroup2Items = nullptr; // billing
    QGroupBox *RadioGroup4 = nullptr;
    QButtonGroup *RadioGroup4Items = nullptr; // kind
    QGroupBox *RadioGroup3 = nullptr;
    QButtonGroup *RadioGroup3Items = nullptr; // sale type
    QGroupBox *RadioGroup5 = nullptr;
    QButtonGroup *RadioGroup5Items = nullptr; // distributor
    QLineEdit *Edit1 = nullptr;
    QCheckBox *CheckBox1 = nullptr; // "Filtrar por Vendedor"
    QComboBox *DBLookupComboBox1 = nullptr;
    QLabel *DBText3 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label8 = nullptr;
    QLineEdit *Edit5 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr;

    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *DBText1 = nullptr; // the count of matching orders
    QLabel *lblTotal = nullptr;
    QLabel *DBText2 = nullptr; // their total, for the administrator profile

    QMenu *PopupMenu1 = nullptr; // rows of no known kind
    QMenu *PopupMenu2 = nullptr; // service orders
    QMenu *PopupMenu3 = nullptr; // quotes
    QMenu *PopupMenu4 = nullptr; // sales

    platform::Query *qryEst = nullptr;
    platform::Query *qryTotal = nullptr;
    platform::Query *qryVendedor = nullptr;

    // The titles of the last search, for the list report.
    QString kindTitle() const { return m_kindTitle; }
    QString billingTitle() const { return m_billingTitle; }
    QString salespersonTitle() const { return m_salespersonTitle; }

    // The menu a row of that kind offers.
    QMenu *menuFor(const QString &tipopedido) const;
    // The selected row; numped 0 when the list is empty.
    ListedOrder selectedOrder() const;

    void btnPesquisarClick();
    void btnImprimirClick();
    void btnImpClick();
    void btnSairClick();
    void ImprimirOrcamentoClick();
    void ImprimirVendasClick();
    void ImprimirServicosClick();
    void ImprimirOrcamentoComFotoClick();
    void ImprimirVendasComFotoClick();
    void ImprimirMarkUpClick();
    void ImprimirMostruarioClick();
    void GerarExcelClick();
    void ConsultaSituacaoOSClick();
    // Checks the quote's credit, makes sure it has a pending title, checks the
    // right and hands it to the checkout split, which completes the sale.
    void TornarVendaClick();
    void ExcluirClick();

    // Commands no control of the window invokes.
    void EditarPedido();
    void AlterarPrazoPrestacaoContas();
    void CondicaoPagamento();
    // Refuses an order that is not a pre-sale; the term itself has no
    // layout and is not printed.
    void TermoPreVenda();
    // The printouts of an order that no menu offers: the receipt, the
    // service-order form, the compact quote and the graphic order mirror.
    void ImprimirCupom();
    void ImprimirFormularioOS();
    void ImprimirOrcamentoMatricial();
    void ImprimirEspelhoPedido();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createDatasets();
    void createControls();
    void createMenus();
    void layOut();
    void connectHandlers();
    void FormCreate();

    void fillSalespeople();
    void showCount();
    void showFound();
    void refreshList(qint64 numped);
    void showRowMenu(const QPoint &at);
    QString searchConditions();
    QVariantMap searchValues() const;
    QString photoFolder() const;
    // The selected row, or none (numped 0) after telling the user.
    bool haveOrder(ListedOrder &order) const;
    void printOrder(OrderDocumentKind document);
    void printExtra(const platform::PrintProfile &profile,
                    void (*print)(platform::PrintJob &, const OrderExtra &));
    void openForOrder(QStringView window);

    platform::Query *qryParametos = nullptr;
    QAction *m_tornarVenda = nullptr;
    QList<QAction *> m_excluir;
    QAction *m_consultaOS = nullptr;
    QString m_kindTitle;
    QString m_billingTitle;
    QString m_salespersonTitle;
    // The count and total of every order the last search found.
    qint64 m_found = 0;
    double m_foundTotal = 0;
    bool m_created = false;
    bool m_searching = false;
    bool m_totalsInRows = false; // the list's rows carry the count and total of the search
};
