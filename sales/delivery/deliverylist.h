#pragma once

#include "app/reportwindow.h"
#include "sales/reportfields.h"

#include <QStringList>

#include <optional>

class QAction;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sales {

// What the two lists that follow orders to delivery share: the header with
// the period, the delivery and date filters, the salesperson and the
// customer's name; confirming a delivery, a down payment and finding an order
// from the grid's popup; the printed daily delivery list.
class DeliveryListWindow : public ReportWindow
{
    Q_OBJECT

public:
    // The items of "Filtro:" and of "Pesquisa:", in their order.
    enum Delivery { Pending, Delivered, All };
    enum SearchDate { OrderDate, BillingDate, DeliveryDate, ExpectedDate };

    platform::Query *qryLista = nullptr;
    platform::Query *qryVendedor = nullptr;
    DateEdit *D1 = nullptr;
    DateEdit *D2 = nullptr;
    QGroupBox *rgFiltro = nullptr;
    QGroupBox *rgPesquisa = nullptr;
    QButtonGroup *filtro = nullptr;
    QButtonGroup *pesquisa = nullptr;
    QCheckBox *CheckBox1 = nullptr; // "Filtrar por Vendedor"
    ListCombo *cbVendedor = nullptr;
    QLabel *lblCliente = nullptr;
    QLineEdit *edtCliente = nullptr; // the customer's name, named by each list
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    QPushButton *btnPesquisar = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;

    void btnSairClick();
    void CheckBox1Click();

protected:
    DeliveryListWindow(QWidget *owner, const QString &title, const char *customerField,
                       const QString &customerCaption);

    // The search of the list as it is filtered now, and its printout.
    virtual void search() = 0;
    virtual void btnImprimirClick() = 0;

    // An item of the grid's popup running the list's handler.
    template <typename W> QAction *popupItem(const char *name, const QString &caption, void (W::*handler)())
    {
        return sales::popupItem(DBGrid1, name, caption,
                                [this, handler] { (static_cast<W *>(this)->*handler)(); });
    }
    // The second row of the header, for what a list adds to it.
    QHBoxLayout *filterRow() const { return m_filterRow; }
    // Wires the search to every filter; the last step of a list's constructor.
    void start();

    // The filters as SQL conditions (" and ..."), on the order `p` of the
    // statement, with their values; nothing when the period is not made of
    // dates. The customer's name is bound as :cliente.
    struct Conditions
    {
        QString sql;
        QVariantMap values;
    };
    std::optional<Conditions> conditions() const;

    qint64 chosenOrder() const;
    // Searches again and returns to the order when it is still listed.
    void refreshOn(qint64 numped);

    void confirmDelivery();
    void askDownPayment();
    // The order's columns written over the order as the list read it (the
    // list's row holds the order's columns it shows, and those a delivery
    // and a down payment write); refused, nothing is written and the row
    // shows the order as it now is.
    void writeListedOrder(qint64 numped, const QList<QPair<QString, QVariant>> &values);
    // The order of the number the user types; nothing when there is none
    // (the user was told).
    struct FoundOrder
    {
        qint64 numped = 0;
        QDate dtpedido;
    };
    std::optional<FoundOrder> askOrder();

    // The daily delivery list: the page header and the rows with their
    // columns, then the summary with the number of orders and the total.
    struct PrintColumns
    {
        QList<QPair<int, QString>> headings;
        QList<platform::Cell> detail;
    };
    void printList(const PrintColumns &columns, int orders, platform::Money total);

private:
    QHBoxLayout *m_filterRow = nullptr;
};

// The SQL column of each "Pesquisa:" item.
QString searchDateColumn(int item);

} // namespace sales
