// The product screen's "LISTAGEM" page and its offer lists.
#include "registers/products/tfrmcustos.h"

#include "app/formlayout.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/numbers/format.h"
#include "platform/print/bands.h"
#include "registers/products/offerprint.h"
#include "registers/products/productlisting.h"
#include "registers/products/productrecord.h"

#include <QButtonGroup>
#include <QColor>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using platform::Query;

namespace {

constexpr auto kSections = "select * from cadsecao order by secao";
constexpr auto kDepartments = "select * from caddepartamento order by departamento";
// Builds a titled box with one radio button per caption, in a row. The returned group numbers the
// buttons by caption position, and box hands the frame back so the caller can place it in a
// layout. The group is a child of that frame and goes with it. The list must hold at least one
// caption, because the last one is always looked up and checked.
QButtonGroup *choices(QWidget *owner, const char *name, const QStringList &captions,
                      QGroupBox **box)
{
    *box = new QGroupBox(QStringLiteral("Tipo de Produto:"), owner);
    (*box)->setObjectName(QString::fromLatin1(name));
    auto *row = new QHBoxLayout(*box);
    auto *group = new QButtonGroup(*box);
    for (int i = 0; i < captions.size(); ++i) {
        auto *radio = new QRadioButton(captions[i], *box);
        row->addWidget(radio);
        // The id is the caption's index: four captions give ids 0 to 3, and button(3) is the one
        // checked below.
        group->addButton(radio, i);
    }
    group->button(int(captions.size()) - 1)->setChecked(true); // "Todos"
    return group;
}

// Fills a combo box once from the dataset: the caption column is the text shown and the key column
// is stored as the item's data. Rows added to the table later do not reach the combo. The dataset
// is left open, standing past its last row.
QComboBox *lookupList(QWidget *owner, const char *name, Query *list, const char *key,
                      const char *caption)
{
    auto *combo = new QComboBox(owner);
    combo->setObjectName(QString::fromLatin1(name));
    list->Open();
    for (list->First(); !list->Eof(); list->Next())
        combo->addItem(list->FieldByName(QString::fromLatin1(caption)).AsString(),
                       list->FieldByName(QString::fromLatin1(key)).value());
    return combo;
}

QCheckBox *check(QWidget *owner, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, owner);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

// One handler serves every offer button. The group number is captured by value, so each button
// keeps its own, and printOffers turns it into an offerprint::Group.
QPushButton *TfrmCustos::offerListButton(const char *name, int group)
{
    QPushButton *b = button(name, QStringLiteral("Imprimir"), 5);
    b->setToolTip(QStringLiteral("Produtos em Oferta"));
    connect(b, &QPushButton::clicked, this,
            [this, group] { platform::guarded([&] { printOffers(group); }); });
    return b;
}

// Creates the datasets, the filter widgets and the grid, and connects the signals last. It has to
// run before listProducts, edtRefKeyEnter or printOffers, which use the members set here. The page
// is returned without a parent, so the caller takes it over. No product listing is run here;
// qryProd gets its rows when a search is made.
QWidget *TfrmCustos::createListPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabListagem"));
    qryProd = dataset("qryProd", QStringLiteral("select * from cadprod order by descricao"));
    qryProd->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    qrySec = dataset("qrySec", QString::fromLatin1(kSections));
    qrySec->setShownRows(QStringLiteral("cadsecao"), QStringLiteral("codsecao"));
    qryDepartamento = dataset("qryDepartamento", QString::fromLatin1(kDepartments));
    qryDepartamento->setShownRows(QStringLiteral("caddepartamento"), QStringLiteral("coddepto"));
    // Created without a statement, because printOffers sets one before each opening.
    qryRel = dataset("qryRel");
    qryRel->setShowsNoRows(QStringLiteral("uma listagem impressa, sem a chave de cada linha"));
    edtLocalizaProduto = new QLineEdit(page);
    edtLocalizaProduto->setObjectName(QStringLiteral("edtLocalizaProduto"));
    edtRef = new QLineEdit(page);
    edtRef->setObjectName(QStringLiteral("edtRef"));
    edtRef->setMaxLength(6);
    edtRef->setMaximumWidth(90);
    QGroupBox *materials = nullptr;
    QGroupBox *kinds = nullptr;
    RadioGroup1 = choices(page, "RadioGroup1",
                          {QStringLiteral("Matéria-Prima"), QStringLiteral("Produto Inacabado"),
                           QStringLiteral("Produto Final"), QStringLiteral("Todos")},
                          &materials);
    RadioGroup2 = choices(page, "RadioGroup2",
                          {QStringLiteral("Serviço"), QStringLiteral("Mercadoria"),
                           QStringLiteral("Imobilizado"), QStringLiteral("Todos")},
                          &kinds);
    CheckBox1 = check(page, "CheckBox1", QStringLiteral("Somente com estoque"));
    CheckBox4 = check(page, "CheckBox4", QStringLiteral("Somente com estoque negativo"));
    CheckBox2 = check(page, "CheckBox2", QStringLiteral("Filtrar pela seção"));
    CheckBox3 = check(page, "CheckBox3", QStringLiteral("Filtrar pelo Departamento"));
    CheckBox5 = check(page, "CheckBox5", QStringLiteral("Não Mostrar Excluídos"));
    CheckBox5->setChecked(true);
    CheckBox6 = check(page, "CheckBox6", QStringLiteral("Somente itens com preço de fábrica zerado"));
    // The lists can be chosen from; each filter takes the row its list shows.
    DBLookupComboBox1 = lookupList(page, "DBLookupComboBox1", qrySec, "codsecao", "secao");
    DBLookupComboBox2 =
        lookupList(page, "DBLookupComboBox2", qryDepartamento, "coddepto", "departamento");
    lblQuantidade = label("lblQuantidade", QStringLiteral("00"));
    DBGrid1 = new platform::DBGrid(page);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Built apart from the other columns because its background has to be set before the list is
    // handed to setDataset.
    platform::GridColumn notes =
        gridColumn(QStringLiteral("localizacao"), QStringLiteral("Observação"), 200);
    notes.background = QColor(0xFF, 0xFB, 0xF0); // cream
    DBGrid1->setDataset(qryProd, {gridColumn(QStringLiteral("codfabricante"),
                                             QStringLiteral("Cód. Fabricante"), 110),
                                  gridColumn(QStringLiteral("Referencia"),
                                             QStringLiteral("Referencia"), 90),
                                  gridColumn(QStringLiteral("descricao"),
                                             QStringLiteral("Descrição"), 330),
                                  gridColumn(QStringLiteral("und"), QStringLiteral("UND"), 50),
                                  gridColumn(QStringLiteral("qtestoque"),
                                             QStringLiteral("Estoque"), 80),
                                  notes});
    DBGrid1->setStyleSheet(QString());

    using namespace layout;
    VBox{Form{{u"Digite a Descrição do Produto: ", edtLocalizaProduto,
               u"Digite a Referência: [ENTER]", edtRef}},
         HBox{materials, kinds, Stretch{}},
         HBox{VBox{CheckBox1, CheckBox4, CheckBox5, CheckBox6},
              Form{{CheckBox2, u"Selecione a Seção:", DBLookupComboBox1},
                   {CheckBox3, u"Selecione o Departamento:", DBLookupComboBox2}},
              Stretch{}, u"Quantidade:", lblQuantidade},
         DBGrid1}
        .attachTo(page);

    // Runs a new listing on each change of the text, including changes made by code. The radio
    // groups, the combos and the other check boxes are not connected here; listProducts reads
    // their state on its next run.
    connect(edtLocalizaProduto, &QLineEdit::textChanged, this,
            [this] { platform::guarded([&] { listProducts(); }); });
    // clicked comes from the user's action and not from setChecked, so setting the box in code
    // does not start a listing.
    connect(CheckBox6, &QCheckBox::clicked, this,
            [this] { platform::guarded([&] { listProducts(); }); });
    connect(edtRef, &QLineEdit::returnPressed, this,
            [this] { platform::guarded([&] { edtRefKeyEnter(); }); });
    connect(DBGrid1, &platform::DBGrid::rowDoubleClicked, this,
            [this] { platform::guarded([&] { openListedProduct(); }); });
    connect(DBGrid1, &platform::DBGrid::enterPressed, this,
            [this] { platform::guarded([&] { openListedProduct(); }); });
    // Recounts when no single field is named, so a change to one value leaves the label alone. A
    // closed dataset counts as zero. The format pads to two digits: 0 shows as 00, 7 as 07 and 123
    // as 123.
    connect(qryProd, &Query::dataChanged, this, [this](const platform::Field *field) {
        if (!field)
            lblQuantidade->setText(platform::FormatFloat(
                QStringLiteral("00"), qryProd->Active() ? qryProd->RecordCount() : 0));
    });
    return page;
}

// Lists products by description together with the page's filters, replacing the rows of qryProd.
void TfrmCustos::listProducts()
{
    // The reference search is separate, so its text is emptied to match the rows shown. This
    // starts no second search, since edtRef is connected to Enter and not to text changes.
    edtRef->clear();
    productlisting::Filters f = productlisting::filtersOf(
        {edtLocalizaProduto, RadioGroup1, RadioGroup2, CheckBox1, CheckBox4, CheckBox2, CheckBox3,
         CheckBox5, CheckBox6, DBLookupComboBox1, DBLookupComboBox2, qrySec});
    // Set after filtersOf, which returns a whole new Filters, and before listing(f) builds the
    // statement from it. As the search runs while the user types, a short text could otherwise
    // bring in a large part of the catalogue.
    f.limit = 200;
    productlisting::open(*qryProd, productlisting::listing(f));
}

// Searches by reference alone. The check boxes, radio groups and description text are neither read
// nor cleared, so they may not describe the rows then shown.
void TfrmCustos::edtRefKeyEnter()
{
    productlisting::open(*qryProd, productlisting::byReference(edtRef->text().trimmed()));
}

// Opens the grid's current product on the details page, from a double click or Enter.
void TfrmCustos::openListedProduct()
{
    if (!qryProd->Active() || qryProd->IsEmpty())
        return;
    // Code and reference are copied before leaveProduct runs, so nothing it does to the listing
    // can change which product is opened.
    const QVariant code = qryProd->FieldByName(QStringLiteral("codprod")).value();
    const QString reference = qryProd->FieldByName(QStringLiteral("Referencia")).AsString();
    // A false answer ends the method here, with the current product and the list page left in
    // place.
    if (!leaveProduct())
        return;
    // The products stepped through share the prefix of the product opened.
    m_pendingPrefix.reset();
    productrecord::openPrefix(*qryAcha, reference, code);
    openProduct(code);
    // Comes last, so if opening the product throws, the user stays on the list page.
    pages->setCurrentWidget(m_detailsPage);
}

// Prints one offer list. The audit answer changes both the heading and the statement, so the two
// must be decided from the same value.
void TfrmCustos::printOffers(int group)
{
    // The cast is not checked: group must be a value of offerprint::Group.
    const auto which = static_cast<offerprint::Group>(group);
    QString title = offerprint::title(which);
    const bool audit =
        platform::Ask(this, QStringLiteral("Fazer auditoria?"), platform::titles::Atencao);
    if (audit)
        title += QStringLiteral(" AUDITORIA");
    // The same dataset serves every offer list, so the previous one is closed before its statement
    // is replaced.
    qryRel->Close();
    qryRel->setSql(offerprint::listSql(which, audit));
    qryRel->Open();
    // The printout takes its rows from qryRel, which therefore has to stay open throughout the
    // call. It remains open until the next offer list closes it.
    offerprint::print(this, title, platform::QueryRows(*qryRel));
}
