/*
 * Provides the grid and popup helpers for inventory counts, the window where counted quantities
 * are typed, and the two dialogs that search for a product or an employee. Leaving the product or
 * counter box looks its code up, sets m_product or m_employee and decides whether "Inserir" is
 * enabled; a code that is not found can lead to a search. Inserting takes the codes from the rows
 * found, lets inventory::addLine decide the outcome and rereads the list only when a line went in.
 * Deleting goes through inventory::deleteLine with the line as shown, so a row changed meanwhile
 * is not removed. A count must be chosen with selectCount() before lines can be typed.
 */
#include "stock/inventory/countwindows.h"

#include "app/fieldsteps.h"
#include "app/fieldkit.h"
#include "app/formlayout.h"
#include "platform/data/rowasread.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "platform/numbers/format.h"
#include "platform/numbers/typednumber.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace inventory {

// The last two columns tell when the count was applied to the stock and by whom, so they are added
// only for a list that asks for them.
QList<platform::GridColumn> countColumns(bool applied)
{
    QList<platform::GridColumn> columns{
        gridColumn(QStringLiteral("codinvent"), QStringLiteral("Código"), 70),
        gridColumn(QStringLiteral("dtinvent"), QStringLiteral("Data"), 90),
        gridColumn(QStringLiteral("usuario"), QStringLiteral("Usuário"), 130),
        gridColumn(QStringLiteral("atualizado"), QStringLiteral("Atualizado"), 80)};
    if (applied) {
        columns << gridColumn(QStringLiteral("dtatualiza"), QStringLiteral("Dt. Atualização"), 110)
                << gridColumn(QStringLiteral("usuarioatualiza"), QStringLiteral("Usuário Atualização"),
                                          150);
    }
    return columns;
}

// An empty picked leaves the grid for display only, with neither signal connected.
platform::DBGrid *countGrid(QWidget *parent, const char *name, platform::Query *query,
                            const QList<platform::GridColumn> &columns, std::function<void()> picked)
{
    auto *grid = new platform::DBGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setDataset(query, columns);
    if (picked) {
        // Double click and Enter do the same thing, so a row can be picked without the mouse. The
        // grid is the connection's context, which ends the connection when the grid is destroyed.
        for (auto signal : {&platform::DBGrid::rowDoubleClicked, &platform::DBGrid::enterPressed})
            QObject::connect(grid, signal, grid, [picked] { platform::guarded(picked); });
    }
    return grid;
}

// Can be called several times for one grid: the first call makes the menu and later ones add to
// it.
QAction *popupItem(platform::DBGrid *grid, const char *name, const QString &caption, std::function<void()> handler)
{
    // The menu is found again by its object name, so the name searched here and the one set below
    // must stay equal. Otherwise each call would make another menu, and a right click would open
    // them all.
    auto *menu = grid->findChild<QMenu *>(QStringLiteral("PopupMenu1"));
    if (!menu) {
        menu = new QMenu(grid);
        menu->setObjectName(QStringLiteral("PopupMenu1"));
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        // A scroll area reports this position relative to its viewport, so it is mapped from
        // there; mapping from the grid itself would shift the menu by the header's size.
        QObject::connect(grid, &QWidget::customContextMenuRequested, menu,
                         [grid, menu](const QPoint &at) { menu->popup(grid->viewport()->mapToGlobal(at)); });
    }
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    QObject::connect(action, &QAction::triggered, grid, [handler] { platform::guarded(handler); });
    return action;
}

} // namespace inventory

namespace {

// A product whose revenda is not 'S' counts as not found, even when its code exists.
constexpr auto kProduct = "select * from cadprod where codprod = :codprod and revenda = 'S'";
constexpr auto kEmployee = "select * from cadfunc where codfunc = :codfunc";

// True only for an explicit Yes; whatever else the box returns means no search.
bool askToSearch(QWidget *parent, const QString &question)
{
    platform::MessageBoxRequest request{question, platform::titles::Atencao, platform::Icon::Warning,
                                        platform::Button::Yes | platform::Button::No};
    return platform::MessageBox(parent, request) == platform::Button::Yes;
}

// Also changes the box: a blank one is given 0. Text that is not a whole number, or is too large
// for 64 bits, gives -1, so " 12 " reads as 12 and "12x" as -1. The callers run their lookup with
// that value too, which replaces the row found before.
qint64 code(QLineEdit *edit)
{
    if (edit->text().trimmed().isEmpty())
        edit->setText(QStringLiteral("0"));
    bool ok = false;
    const qint64 value = edit->text().trimmed().toLongLong(&ok);
    return ok ? value : -1;
}

} // namespace

// setup.family is followed again at each insert and delete, so it must stay valid as long as the
// window does.
CountTypingWindow::CountTypingWindow(QWidget *owner, const Setup &setup) : TfrmModelo(owner), m_setup(setup)
{
    qryItens = dataset(QStringLiteral("qryItens"), setup.linesSql);
    qryItens->setShownRows(setup.family->items, QStringLiteral("coditem"));
    qryProduto = dataset(QStringLiteral("qryProduto"), QString::fromLatin1(kProduct));
    qryProduto->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    qryFuncionario = dataset(QStringLiteral("qryFuncionario"), QString::fromLatin1(kEmployee));
    qryFuncionario->setShownRows(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));

    btnSair = HeaderButton("btnSair", QStringLiteral("Sair [ESC]"), 6);
    lblInventario = label("lblInventario", QStringLiteral("Não há inventário selecionado"));
    QFont bold = lblInventario->font();
    bold.setBold(true);
    lblInventario->setFont(bold);
    edtCodProd = new QLineEdit(QStringLiteral("0"), this);
    edtCodProd->setObjectName(QStringLiteral("edtCodProd"));
    edtQtde = new QLineEdit(QStringLiteral("0"), this);
    edtQtde->setObjectName(QStringLiteral("edtQtde"));
    // A count is a quantity of goods: never negative (0 is a real count), to
    // the thousandth, as the stock keeps it.
    decimalField(edtQtde, platform::TypedNumber::quantity());
    edtCodFunc = new QLineEdit(QStringLiteral("0"), this);
    edtCodFunc->setObjectName(QStringLiteral("edtCodFunc"));
    for (QLineEdit *edit : {edtCodProd, edtQtde, edtCodFunc})
        edit->setMaximumWidth(120);
    lblProduto = label("lblProduto");
    lblEstoque = label("lblEstoque");
    lblFuncionario = label("lblFuncionario");
    lblQtdeItens = label("lblQtdeItens", QStringLiteral("0"));
    btnInserir = button("btnInserir", QStringLiteral("Inserir"));
    // Stays off until updateInsert() finds a product, a counter and a count.
    btnInserir->setEnabled(false);
    DBGrid2 = inventory::countGrid(this, "DBGrid2", qryItens,
                                   {gridColumn(QStringLiteral("codprod"), QStringLiteral("Código"), 70),
                                    gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 300),
                                    gridColumn(QStringLiteral("codinvent"), QStringLiteral("Inventário"), 80),
                                    gridColumn(QStringLiteral("qt"), QStringLiteral("Quantidade"), 90),
                                    gridColumn(QStringLiteral("codfunccont"), QStringLiteral("Contador"), 70),
                                    gridColumn(QStringLiteral("nome"), QStringLiteral("Nome"), 200)});
    // Deletion is offered from the grid's context menu, on the current line of qryItens.
    ExcluirItem1 = inventory::popupItem(DBGrid2, "ExcluirItem1", QStringLiteral("Excluir Item"),
                                        [this] { ExcluirItem1Click(); });

    m_page = new QWidget(this);
    m_page->setObjectName(QStringLiteral("tsDigitacao"));
    using namespace layout;
    VBox{lblInventario,
         Form{{u"Cód. Produto:", edtCodProd, lblProduto},
              {u"Quantidade..:", edtQtde, lblEstoque},
              {u"Contador.....:", edtCodFunc, lblFuncionario},
              {u"Qtde. Itens..:", lblQtdeItens, HBox{Stretch{}, btnInserir}}},
         DBGrid2}
        .attachTo(m_page);

    m_steps = new FieldSteps(this);
    for (QLineEdit *edit : {edtCodProd, edtQtde, edtCodFunc})
        m_steps->paint(edit);
    // The lookups hang on leaving a box, not on each key, so a half-typed code does not bring up
    // the question about searching.
    m_steps->onExit(edtCodProd, [this] { platform::guarded([this] { edtCodProdExit(); }); });
    m_steps->onExit(edtCodFunc, [this] { platform::guarded([this] { edtCodFuncExit(); }); });
    m_steps->onExit(edtQtde, [this] { platform::guarded([this] { edtQtdeExit(); }); });
    onClick(btnInserir, &CountTypingWindow::btnInserirClick);
    onClick(btnSair, [this] { close(); });

    // No counter is in hand at opening.
    platform::sql::reopen(qryFuncionario, {{"codfunc", 0}});
}

// Sets the count that later inserts and deletes act on, and loads its lines. The line count is
// refreshed last because it reads the reopened query.
void CountTypingWindow::selectCount(qint64 codinvent, const QDate &date)
{
    m_codinvent = codinvent;
    platform::sql::reopen(qryItens, {{"codinvent", codinvent}});
    lblInventario->setText(QStringLiteral("O inventário selecionado é %1 de %2")
                               .arg(codinvent)
                               .arg(date.toString(QStringLiteral("dd/MM/yyyy"))));
    showLineCount();
}

void CountTypingWindow::showLineCount()
{
    // Before a count is chosen the query may be closed, and the label then shows 0 instead of
    // asking it for a record count.
    lblQtdeItens->setText(QString::number(qryItens->Active() ? qryItens->RecordCount() : 0));
}

// The quantity is not tested here: it is checked when the button is clicked, where the clerk can
// be told what is wrong with it.
void CountTypingWindow::updateInsert()
{
    btnInserir->setEnabled(m_product && m_employee && m_codinvent > 0);
}

void CountTypingWindow::edtCodProdExit()
{
    const qint64 codprod = code(edtCodProd);
    platform::sql::reopen(qryProduto, {{"codprod", codprod}});
    // Set from the fresh lookup, so a wrong code typed after a good one turns the flag off again
    // and clears both labels.
    m_product = !qryProduto->IsEmpty();
    lblProduto->setText(m_product ? qryProduto->FieldByName(QStringLiteral("descricao")).AsString() : QString());
    lblEstoque->setText(m_product ? QStringLiteral("Estoque: %1").arg(
                                        qryProduto->FieldByName(QStringLiteral("qtestoque")).AsString())
                                  : QString());
    // Runs before the question below, so "Inserir" is already off while the message or the search
    // is open.
    updateInsert();
    if (m_product)
        return;
    // The search is given this same handler as its callback, so a code it puts in the box passes
    // through the same lookup as a typed one, which sets the flag, the labels and the button.
    if (askToSearch(this, QStringLiteral("Não foi encontrado esse produto. Deseja procurá-lo em uma lista?")))
        openSearch(m_setup.productSearch, edtCodProd, [this] { edtCodProdExit(); });
}

// Follows the same steps as edtCodProdExit(): look up, set the flag, update the button, then offer
// the search.
void CountTypingWindow::edtCodFuncExit()
{
    const qint64 codfunc = code(edtCodFunc);
    platform::sql::reopen(qryFuncionario, {{"codfunc", codfunc}});
    m_employee = !qryFuncionario->IsEmpty();
    lblFuncionario->setText(m_employee ? qryFuncionario->FieldByName(QStringLiteral("nome")).AsString()
                                       : QString());
    updateInsert();
    if (m_employee)
        return;
    if (askToSearch(this, QStringLiteral("Não foi encontrado esse funcionário. Deseja procurá-lo em uma lista?")))
        openSearch(m_setup.employeeSearch, edtCodFunc, [this] { edtCodFuncExit(); });
}

// A blank quantity takes the figure chosen by the window's setup, since what a blank means is left
// to each kind of count.
void CountTypingWindow::edtQtdeExit()
{
    if (edtQtde->text().trimmed().isEmpty())
        edtQtde->setText(m_setup.emptyQuantity);
}

void CountTypingWindow::btnInserirClick()
{
    // Turned off before anything else, so a second click cannot send the same line again. Of the
    // outcomes below only a refused quantity turns it back on; after the others updateInsert()
    // must run, which happens when the product or counter box is left.
    btnInserir->setEnabled(false);
    // Called here as well as on leaving the box, so that a blank is replaced before the check.
    edtQtdeExit();
    // The error text is empty when the figure is acceptable, and the number is read only after
    // this test.
    if (const QString refused = typedFigureError(edtQtde); !refused.isEmpty()) {
        platform::Warn(this, refused, platform::titles::Atencao);
        // Nothing was written: the line can be inserted once the quantity is mended.
        btnInserir->setEnabled(true);
        edtQtde->setFocus();
        edtQtde->selectAll();
        return;
    }
    const double quantity = typedFigure(edtQtde);
    // Both codes come from the rows that were found, not from the text of the boxes, so the line
    // gets the product and counter whose names are on screen.
    const qint64 codprod = qryProduto->FieldByName(QStringLiteral("codprod")).AsInteger();
    const qint64 codfunc = qryFuncionario->FieldByName(QStringLiteral("codfunc")).AsInteger();
    // The state of the count and the presence of the product are judged by addLine at the moment
    // of writing, because either may have changed since the lookup. Each outcome but Inserted
    // tells the clerk and returns; only Inserted goes on to reread the list.
    switch (inventory::addLine(*m_setup.family, m_codinvent, codprod, quantity, codfunc)) {
    case inventory::Line::CountApplied:
        platform::Warn(this, QStringLiteral("Este inventário já está atualizado. Não é possível prosseguir a operação"),
                       platform::titles::Atencao);
        return;
    case inventory::Line::NoCount:
        platform::Warn(this, QStringLiteral("Este inventário não existe mais."), platform::titles::Atencao);
        return;
    case inventory::Line::Duplicate:
        platform::Inform(this, QStringLiteral("Já existe este item digitado no inventário"),
                         platform::titles::Atencao);
        // Moves the list to the line already typed for this product, so the clerk can see its
        // quantity.
        qryItens->Locate(QStringLiteral("codprod"), codprod);
        return;
    case inventory::Line::NoProduct:
        platform::Warn(this, QStringLiteral("Não foi encontrado esse produto."), platform::titles::Atencao);
        return;
    case inventory::Line::Inserted:
        break;
    }
    // The list is read again to include the new line, which is then looked for by its product. The
    // count of lines depends on this reread, and lineInserted() is called after both so it finds
    // the window up to date.
    qryItens->Reopen();
    qryItens->Locate(QStringLiteral("codprod"), codprod);
    showLineCount();
    lineInserted();
    // The boxes keep what was typed, ready to be typed over for the next
    // product; "Inserir" waits until a product or counter box is left again.
    edtCodProd->setFocus(Qt::OtherFocusReason);
    edtCodProd->selectAll();
}

void CountTypingWindow::ExcluirItem1Click()
{
    if (!qryItens->Active() || qryItens->IsEmpty())
        return;
    if (!platform::Ask(this, QStringLiteral("Deseja realmente excluir esse item?"), platform::titles::Atencao))
        return;
    // Noted before the deletion, because the query is reopened later and its current row may then
    // be another one.
    const qint64 codprod = qryItens->FieldByName(QStringLiteral("codprod")).AsInteger();
    // Only the line as the list shows it: counted again at another
    // workstation meanwhile, it stays, and the list shows it as it now is.
    const platform::sql::RowAsRead shown =
        platform::sql::RowAsRead::of(*qryItens, m_setup.family->items, QStringLiteral("coditem"))
            .figure(QStringLiteral("qt"), QStringLiteral("A quantidade contada de ") +
                                              qryItens->FieldByName(QStringLiteral("descricao")).AsString().trimmed());
    // Two refusals are told apart: false means the count was already applied, and the code goes on
    // to the common reread, while RowChanged means the line no longer matches what was shown.
    try {
        if (!inventory::deleteLine(*m_setup.family, m_codinvent, codprod, shown))
            platform::Warn(this,
                           QStringLiteral("Este inventário já está atualizado. Não é possível prosseguir a operação"),
                           platform::titles::Atencao);
    } catch (const platform::sql::RowChanged &changed) {
        // Reread before the message appears, so the clerk sees the present quantity behind it and
        // can decide whether to delete again.
        qryItens->Reopen();
        qryItens->Locate(QStringLiteral("codprod"), codprod);
        showLineCount();
        platform::Warn(this, changed.message(), platform::titles::Atencao);
        return;
    }
    // Reached after a deletion and also after the refusal for an applied count, so in both cases
    // the list shows what is stored.
    qryItens->Reopen();
    showLineCount();
}

// ---------------------------------------------------------------- searches

namespace {

// Has the same revenda condition as the lookup by code. Without it the dialog would offer products
// that edtCodProdExit() then reports as not found.
constexpr auto kResaleProducts = R"(
select *
from cadprod
where descricao like :texto
  and revenda = 'S'
order by descricao)";

// Selects employees by name with no further condition, as the lookup by code has none either.
constexpr auto kEmployees = R"(
select *
from cadfunc
where nome like :texto
order by nome)";

// Holds what the two searches have in common, so that they differ only in name, caption,
// statement, columns and picked field. The picked field must be one the statement selects.
SearchDialog::Setup searchSetup(const char *name, const QString &caption, const char *sql,
                                QList<platform::GridColumn> columns, const char *pick)
{
    SearchDialog::Setup s;
    s.objectName = QString::fromLatin1(name);
    s.caption = caption;
    s.clientSize = QSize(620, 400);
    s.prompt = QStringLiteral("Digite o nome:");
    s.editName = QStringLiteral("edtPesquisa");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair");
    s.escCloses = true;
    s.queryName = QStringLiteral("qryPesquisa");
    s.sql = QString::fromLatin1(sql);
    s.columns = std::move(columns);
    s.pickField = QString::fromLatin1(pick);
    return s;
}

} // namespace

// Picks codprod, the code that edtCodProdExit() looks up. The stock is shown beside the
// description to help tell similar products apart.
CountProductSearch::CountProductSearch(QWidget *owner, const char *name, const QString &caption)
    : SearchDialog(owner, searchSetup(name, caption, kResaleProducts,
                                      {gridColumn(QStringLiteral("codprod"), QStringLiteral("Código"), 70),
                                       gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 320),
                                       gridColumn(QStringLiteral("qtestoque"), QStringLiteral("Estoque"), 80)},
                                      "codprod"))
{
    query()->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    // Called from the body, once the base has been built from the setup and the query has its
    // shown rows set.
    FormCreate();
}

// The employee counterpart, picking codfunc as edtCodFuncExit() expects; the same order of calls
// applies in its body.
CountEmployeeSearch::CountEmployeeSearch(QWidget *owner, const char *name, const QString &caption)
    : SearchDialog(owner, searchSetup(name, caption, kEmployees,
                                      {gridColumn(QStringLiteral("codfunc"), QStringLiteral("Código"), 70),
                                       gridColumn(QStringLiteral("nome"), QStringLiteral("Nome"), 320)},
                                      "codfunc"))
{
    query()->setShownRows(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    FormCreate();
}
