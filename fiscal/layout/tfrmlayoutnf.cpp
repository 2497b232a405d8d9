/*
 * One static table of places drives this window: it gives the column names for the edits and the
 * captions and rows for the tabs. createControls makes a bound edit for each column and files it
 * in m_edits; layOut walks the same table in the same order and fetches the edits by name. A
 * single dataset, qryLayout, stands behind them, and the combo box picks its row. A move to
 * another row goes through leaving::written first and editCurrent last, so the row left is stored
 * and the row reached is open for typing.
 */
#include "fiscal/layout/tfrmlayoutnf.h"

#include "app/fieldkit.h"
#include "app/formlayout.h"
#include "app/leavewriting.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/wayout.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

// The order by code matters: First in openLayouts lands on the lowest code and Last in
// btnNovoClick on the highest.
constexpr auto kLayouts = "select * from cadlayoutnf order by CodLayout";

// One printed field: its caption and its columns (line, column and, for a
// text, its width).
struct Place
{
    const char16_t *caption;
    const char *line;
    const char *column;
    // Null for a place without a width: createControls then makes no edit for it, and layOut fills
    // the fourth cell with a stretch.
    const char *width = nullptr;
};

// One tab of pgcLayout. The position of a page in the list counts: layOut adds the page size to
// the first and the item count to the second by position, not by title.
struct Page
{
    const char16_t *title;
    QList<Place> places;
};

// The list is built at the first call and kept for the life of the program, so createControls and
// layOut can walk it by reference. A new place needs only a row here, provided cadlayoutnf has the
// columns it names.
const QList<Page> &pages()
{
    static const QList<Page> all{
        {u"Cabeçalho da NF",
         {{u"Número da Nota:", "LinNumNotaCab", "ColNumNotaCab"},
          {u"Descrição da Natureza da Operação:", "LinDescNatOper", "ColDescNatOper", "TamDescNatOper"},
          {u"Código do CFOP:", "LinCFOP", "ColCFOP"},
          {u"Inscrição Estadual de ST:", "LinIE", "ColIE"},
          {u"Nome do Cliente:", "LinNome", "ColNome", "TamNome"},
          {u"CNPJ do Cliente:", "LinCNPJ", "ColCNPJ"},
          {u"Dt. Emissão:", "LinDtEmissao", "ColDtEmissao"},
          {u"Endereço do Cliente:", "LinEndereco", "ColEndereco", "TamEndereco"},
          {u"Número:", "LinNumero", "ColNumero"},
          {u"Bairro do Cliente:", "LinBairro", "ColBairro", "TamBairro"},
          {u"CEP do Cliente:", "LinCEP", "ColCEP"},
          {u"Dt. Saída:", "LinDtSaida", "ColDtSaida"},
          {u"Município do Cliente:", "LinMunicipio", "ColMunicipio", "TamMunicipio"},
          {u"Fone do Cliente:", "LinFone", "ColFone"},
          {u"UF do Cliente:", "LinUF", "ColUF"},
          {u"Incrição Estadual do Cliente:", "LinIECliente", "ColIECliente"},
          {u"\"X\" Saída:", "LinIndicSaida", "ColIndicSaida"},
          {u"\" X \" Entrada:", "LinIndicEntrada", "ColIndicEntrada"}}},
        {u"Corpo da NF:",
         {{u"Código do Produto:", "LinCodItens", "ColCodItens"},
          {u"Descrição do Produto:", "LinDescricao", "ColDescricao", "TamDescricao"},
          {u"Classificação Fiscal:", "LinCLFiscal", "ColCLFiscal"},
          {u"Código Situação Tributária:", "LinST", "ColST"},
          {u"Unidade de Venda:", "LinUnd", "ColUnd"},
          {u"Quantidade de Venda:", "LinQtde", "ColQtde"},
          {u"Valor Unitário:", "LinVlUnit", "ColVlUnit"},
          {u"Valor Total:", "LinVlTotal", "ColVlTotal"},
          {u"Alíquota de ICMS:", "LinAliqICMS", "ColAliqICMS"},
          {u"Alíquota de IPI:", "LinAliqIPI", "ColAliqIPI"},
          {u"Valor do IPI:", "LinVlIPI", "ColVlIPI"}}},
        {u"Fechamento  da NF",
         {{u"Base de ICMS:", "LinColBaseICMS", "ColBaseICMS"},
          {u"Valor do ICMS:", "LinVlTotalICMS", "ColVlTotalICMS"},
          {u"Base de Cálculo da Substituição:", "LinBaseST", "ColBaseST"},
          {u"Valor da Substituição:", "LinVlTotalST", "ColVlTotalST"},
          {u"Valor dos Produtos:", "LinVlTotalProdutos", "ColVlTotalProdutos"},
          {u"Valor do Frete:", "LinVlTotalFrete", "ColVlTotalFrete"},
          {u"Valor do Seguro:", "LinVlTotalSeguro", "ColVlTotalSeguro"},
          {u"Valor de Outras Despesas:", "LinVlTotalOutrasDespesas", "ColVlTotalOutrasDespesas"},
          {u"Valor Total do IPI:", "LinVlTotalIPI", "ColVlTotalIPI"},
          {u"Valor Total da Nota:", "LinVlTotalNF", "ColVlTotalNF"}}},
        {u"Dados do Transportador e Rodapé",
         {{u"Transportador:", "LinTransportador", "ColTransportador", "TamTransportador"},
          {u"Frete por Conta:", "LinContaFrete", "ColContaFrete"},
          {u"Placa do Veículo:", "LinPlaca", "ColPlaca"},
          {u"UF do Veículo:", "LinPlacaUF", "ColPlacaUF"},
          {u"CNPJ do Transportador:", "LinTransportadorCNPJ", "ColTransportadorCNPJ"},
          {u"Endereço do Transportador:", "LinTransportadorEndereco", "ColTransportadorEndereco",
           "TamTransportadorEndereco"},
          {u"Município do Transportador:", "LinTransportadorMunicipio", "ColTransportadorMunicipio",
           "TamTransportadorMunicipio"},
          {u"UF do Transportador:", "LinTransportadorUF", "ColTransportadorUF"},
          {u"Inscri. Estadual Transportador:", "LinTransportadorIE", "ColTransportadorIE"},
          {u"Qtde de Volumes:", "LinQtdeVolumes", "ColQtdeVolumes"},
          {u"Espécie:", "LinEspecie", "ColEspecie"},
          {u"Marca:", "LinMarca", "ColMarca"},
          {u"Pêso Líquido:", "LinPesoLiquido", "ColPesoLiquido"},
          {u"Pêso Bruto:", "LinPesoBruto", "ColPesoBruto"},
          {u"Número da Nota:", "LinNumNotaRod", "ColNumNotaRod"},
          {u"Dt. Emissão Selo:", "LinDtEmissaoRod", "ColDtEmissaoRod"},
          {u"Selo Fiscal:", "LinSelo", "ColSelo"},
          {u"Obs. Aleatória:", "LinObsAleatoria", "ColObsAleatoria", "TamObsAleatoria"},
          {u"Obs. Aleatória2:", "LinObsAleatoria2", "ColObsAleatoria2", "TamObsAleatoria2"},
          // The house number again, beside the other foot places.
          {u"Número:", "LinNumero", "ColNumero"}}},
    };
    return all;
}

// A combo box that reads its list again whenever it is opened.
class LayoutList : public QComboBox
{
public:
    LayoutList(QWidget *parent, std::function<void()> reread) : QComboBox(parent), m_reread(std::move(reread)) {}
    // The refill comes before the base class opens the popup, so a layout stored or renamed since
    // the last fill can be picked.
    void showPopup() override
    {
        platform::guarded(m_reread);
        QComboBox::showPopup();
    }

private:
    std::function<void()> m_reread;
};

} // namespace

// The order is fixed: layOut places the widgets createControls made, and openLayouts comes last
// because it fills the combo box and turns to the first tab, which must exist by then.
TfrmLayoutNF::TfrmLayoutNF(QWidget *owner) : TfrmModelo(owner)
{
    setWindowTitle(u"Cadastro de Layout NF"_s);
    createControls();
    layOut();
    connectHandlers();
    openLayouts();
}

void TfrmLayoutNF::createControls()
{
    // The dataset comes first because the bound label and edits below are tied to it as they are
    // made.
    qryLayout = dataset(u"qryLayout"_s, QString::fromLatin1(kLayouts));
    qryLayout->setUpdateTable(u"cadlayoutnf"_s, u"CodLayout"_s);
    qryLayout->setAutoEdit(true);
    lblCodLayout = boundLabel("lblCodLayout", qryLayout, u"CodLayout"_s);
    edtDescricao = boundEdit("edtDescricao", qryLayout, u"Descricao"_s, 40);
    cbxLayouts = new LayoutList(this, [this] { fillList(); });
    cbxLayouts->setObjectName(u"cbxLayouts"_s);
    cbxLayouts->setMinimumContentsLength(30);
    for (const Page &page : pages()) {
        for (const Place &place : page.places) {
            for (const char *column : {place.line, place.column, place.width}) {
                if (!column)
                    continue;
                QString name = QString::fromLatin1(column);
                // A column met again gets a second edit under a suffixed name, bound to the same
                // column: LinNumero on the first tab, LinNumero2 on the last. Without the suffix
                // the insert would replace the first edit in the hash. The suffix serves one
                // repeat only.
                if (m_edits.contains(name))
                    name += u'2';
                m_edits.insert(name, boundEdit(QString(u"edt"_s + name).toLatin1().constData(), qryLayout,
                                               QString::fromLatin1(column), 4));
            }
        }
    }
    // These four describe the whole form rather than one field, so they are not in pages() and
    // layOut fetches them by name. They are added before the loop below so that it limits their
    // typing too.
    for (const char *column : {"QtLinhasDoc", "QtColunasDoc", "QtdeItens", "PulaLinhas"})
        m_edits.insert(QString::fromLatin1(column),
                       boundEdit(QByteArray(QByteArray("edt") + column).constData(), qryLayout, QString::fromLatin1(column), 4));
    // Lines, columns, widths and counts of a printed form: whole, never below zero.
    for (QLineEdit *e : std::as_const(m_edits))
        decimalField(e, platform::TypedNumber::count());
    btnNovo = HeaderButton("btnNovo", u"Novo"_s, 0);
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
}

void TfrmLayoutNF::layOut()
{
    LayOutHeaderButtons({btnNovo, btnSair});
    using namespace layout;
    // The contents are gathered before the tab widget is made; the size of this list also tells
    // which page is being built.
    QList<std::pair<QString, Item>> tabs;
    QSet<QString> used;
    for (const Page &page : pages()) {
        QList<QList<Item>> rows{{u"", u"Linha", u"Coluna", u"Tamanho"}};
        for (const Place &place : page.places) {
            QString line = QString::fromLatin1(place.line);
            QString column = QString::fromLatin1(place.column);
            // The same rule as in createControls, so the names agree: the second LinNumero and
            // ColNumero become LinNumero2 and ColNumero2. The width below gets no suffix, so a
            // place that is repeated must be one without a width, as the house number is.
            if (used.contains(line)) {
                line += u'2';
                column += u'2';
            }
            used << line << column;
            QList<Item> row{QString::fromUtf16(place.caption), m_edits.value(line), m_edits.value(column)};
            if (place.width)
                row << Item(m_edits.value(QString::fromLatin1(place.width)));
            else
                row << Item(Stretch{});
            rows << row;
        }
        // No tab is stored yet while the first page is built, and one while the second is, hence
        // the tests for empty and for 1.
        if (tabs.isEmpty()) {
            rows << QList<Item>{u"Linhas por Página:", m_edits.value(u"QtLinhasDoc"_s)}
                 << QList<Item>{u"Colunas por Linha:", m_edits.value(u"QtColunasDoc"_s)};
        } else if (tabs.size() == 1) {
            rows << QList<Item>{u"Quantidade de Itens por Nota:", m_edits.value(u"QtdeItens"_s)}
                 << QList<Item>{u"Qt. Pula Linhas:", m_edits.value(u"PulaLinhas"_s)};
        }
        tabs.append({QString::fromUtf16(page.title), Item(HBox{Form(rows), Stretch{}})});
    }
    // From here on this local name hides the function pages(), so the table has to be walked
    // above.
    auto *pages = new QTabWidget(Panel2);
    pages->setObjectName(u"pgcLayout"_s);
    for (const auto &[title, content] : tabs) {
        auto *page = new QWidget;
        VBox{content, Stretch{}}.attachTo(page);
        pages->addTab(page, title);
    }
    pgcLayout = pages;
    VBox{Form{{u"Código:", lblCodLayout, u"Descrição", edtDescricao, u"Layouts:", cbxLayouts}}, pgcLayout}
        .attachTo(Panel2);
}

void TfrmLayoutNF::connectHandlers()
{
    onClick(btnNovo, &TfrmLayoutNF::btnNovoClick);
    onClick(btnSair, &TfrmLayoutNF::btnSairClick);
    // Its "Sair" writes what was typed: it finishes the field first.
    platform::markWrites(btnSair);
    // Qt emits activated when the user picks an entry, not when code sets the index, so the
    // setCurrentIndex in fillList does not come back here.
    connect(cbxLayouts, &QComboBox::activated, this,
            [this](int index) { platform::guarded([this, index] { cbxLayoutsChange(index); }); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

// The first layout into edit; an empty register gets its first layout.
void TfrmLayoutNF::openLayouts()
{
    pgcLayout->setCurrentIndex(0);
    qryLayout->Open();
    // The new row is posted before fillList, which reads the table with a query of its own and
    // would not find a row that is only in the dataset.
    if (qryLayout->IsEmpty()) {
        qryLayout->Append();
        qryLayout->FieldByName(u"Descricao"_s).setValue(u"NOTA DE VENDA"_s);
        qryLayout->Post();
    }
    qryLayout->First();
    fillList();
    editCurrent();
}

// The layouts by description, the shown one chosen.
void TfrmLayoutNF::fillList()
{
    m_filling = true;
    // Taken from the dataset, not from the combo box, whose choice is lost when it is cleared.
    // findData then looks for this code and gives -1 when the table no longer has it, which leaves
    // no entry chosen.
    const QVariant current = qryLayout->FieldByName(u"CodLayout"_s).value();
    const auto rows = platform::sql::rows("select CodLayout, Descricao from cadlayoutnf order by Descricao");
    cbxLayouts->clear();
    for (rows->First(); !rows->Eof(); rows->Next())
        cbxLayouts->addItem(rows->FieldByName(u"Descricao"_s).AsString(),
                            rows->FieldByName(u"CodLayout"_s).value());
    cbxLayouts->setCurrentIndex(cbxLayouts->findData(current));
    m_filling = false;
}

// Called after each move to another row, since the edits are meant to be typed in without a
// separate step; an empty dataset has no row to open.
void TfrmLayoutNF::editCurrent()
{
    if (!qryLayout->IsEmpty())
        qryLayout->Edit();
}

void TfrmLayoutNF::cbxLayoutsChange(int index)
{
    // Nothing is done while fillList rebuilds the entries, nor for an index of -1, which stands
    // for no entry.
    if (m_filling || index < 0)
        return;
    // The code is read before anything else, because fillList replaces the entries and an index
    // would no longer point to the same layout.
    const QVariant code = cbxLayouts->itemData(index);
    if (!leaving::written(qryLayout)) {
        fillList(); // the list names again the layout being typed
        return;
    }
    // The combo box is filled straight from the table and may name a layout the dataset has not
    // loaded, so the dataset is read again before the code is looked up.
    qryLayout->Refresh();
    qryLayout->Locate(u"CodLayout"_s, code);
    editCurrent();
}

void TfrmLayoutNF::btnNovoClick()
{
    if (!platform::Ask(this, u"Deseja criar um novo Layout?"_s, platform::titles::Atencao, platform::Preset::Yes))
        return;
    // The layout being typed must be stored before Append leaves its row; if it cannot be, no new
    // one is made.
    if (!leaving::written(qryLayout))
        return;
    // Stored at once: the name the clerk may change quotes the server's clock.
    const QDateTime now = platform::ServerClock::now();
    qryLayout->Append();
    qryLayout->FieldByName(u"Descricao"_s)
        .setValue(QString(u"NOVO "_s + now.toString(u"dd/MM/yyyy"_s) + u' ' + now.toString(u"HH:mm:ss"_s)));
    qryLayout->Post();
    // After the new row is read back, Last takes the highest code, as kLayouts sorts by CodLayout.
    // The list is filled only after that, so that it chooses the row now current.
    qryLayout->Refresh();
    qryLayout->Last();
    fillList();
    editCurrent();
}

void TfrmLayoutNF::btnSairClick()
{
    // On Stay the window remains with the row as typed; otherwise the dataset is closed before the
    // window.
    if (leaving::writeOrAsk(this, {qryLayout}) == leaving::Outcome::Stay)
        return;
    qryLayout->Close();
    close();
}

TARVELO_REGISTER_WINDOW(TfrmLayoutNF)
