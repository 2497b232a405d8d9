#pragma once

#include "app/tfrmmodelo.h"

#include "platform/numbers/money.h"

#include <functional>

class QAction;
class QLabel;
class QLineEdit;

namespace platform {
class DBGrid;
class Query;
} // namespace platform

namespace invoicing::typedorder {
struct TypedLine;
struct LineMarks;
enum class Outcome;
} // namespace invoicing::typedorder

// The screens that type an order of their own line by line and turn it into an
// invoice at "Salvar" (returns to suppliers, the "nota a negociar"): the lines
// typed so far in a grid with "Excluir Item" on its menu, their volumes and
// total under it, and the order's number.
class TypedOrderWindow : public TfrmModelo
{
    Q_OBJECT

public:
    platform::Query *qryItens = nullptr;
    platform::Query *qryTotais = nullptr;
    platform::DBGrid *grdItens = nullptr;
    QAction *ExcluirItem1 = nullptr;
    QLabel *lblVolumes = nullptr, *lblTotal = nullptr, *lblPedido = nullptr;

    qint64 numped() const { return m_numped; }

    // Asks `question` and deletes the highlighted line, while the screen types.
    void ExcluirItem1Click();

protected:
    explicit TypedOrderWindow(QWidget *owner);
    // The lines' datasets, grid (with these columns), menu and sums. "Excluir
    // Item" asks `question` and deletes the line while `typing` says so.
    void createLines(const QList<platform::GridColumn> &columns, const QString &question,
                     std::function<bool()> typing);
    // The order's lines and sums read again.
    void showOrder();
    // The order typed so far deleted (unless it was invoiced meanwhile) and
    // the screen back where it started.
    invoicing::typedorder::Outcome dropOrder();
    // "Salvar" asked (`question`) and the lines read again; an order without
    // lines is offered for deletion (`empty`) instead. Whether to go on.
    bool readyToSave(const QString &question, const QString &empty);
    // The screen's own fields and buttons as before an order is started.
    virtual void resetScreen() = 0;
    // The product read (`product` of addTypedLine) shown on the screen.
    virtual void showProduct() = 0;

    // `line` added to the order for `codcli`; `orderChanged` is told when the
    // order is gone or invoiced meanwhile. A product changed at another desk
    // since `product` showed it adds nothing: it is read again and shown, the
    // change told, and `insert` offered only if it still exists; the quantity
    // and price typed stay. Whether the line was added.
    bool addTypedLine(qint64 codcli, const invoicing::typedorder::TypedLine &line,
                      const invoicing::typedorder::LineMarks &marks, platform::Query &product, QWidget *insert,
                      const QString &orderChanged);

    // The line of `product` (its row with its costs) at `quantity` x `price`,
    // with its profit figures.
    static invoicing::typedorder::TypedLine pricedLine(const platform::Query &product, double quantity,
                                                       platform::Money price);

    qint64 m_numped = 0;

private:
    QString m_question;
    std::function<bool()> m_typing;
};
