// The service order screen's labels: the label printer's settings panel and
// one label for each line the grid shows.
#include "services/serviceorders/tfrmservicosnq.h"

#include "app/fieldkit.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/textfile.h"
#include "services/serviceorders/serviceorderlabels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A count typed in a settings field, or nullopt after telling the user.
std::optional<int> wholeNumber(QLineEdit *edit)
{
    // The field gives a 64-bit count, narrowed here to the int that the label setup takes. An
    // empty result passes straight through, so the caller has only to stop.
    const std::optional<qint64> value = typedWholeOrTell(edit);
    return value ? std::optional(int(*value)) : std::nullopt;
}

} // namespace

// Builds the panel hidden. The settings live in its widgets, and AdvGlowButton1Click reads them
// again at each printing, so a changed setting counts from the next label on.
void TfrmServicosNQ::createLabelSettings()
{
    // A panel over the screen, as the settings are looked at seldom.
    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFrameShape(QFrame::Panel);
    Panel3->setFrameShadow(QFrame::Raised);
    Panel3->setLineWidth(2);
    Panel3->setAutoFillBackground(true);
    Panel3->hide();
    cbModelo = new QComboBox(Panel3);
    cbModelo->setObjectName(QStringLiteral("cbModelo"));
    cbModelo->addItems(platform::label::modelNames());
    // Printing hands this index to languageAt, so the place of a model in the list, not its text,
    // picks the printer language. The order of modelNames and languageAt must agree.
    cbModelo->setCurrentIndex(1); // PPLA
    cbPorta = new QComboBox(Panel3);
    cbPorta->setObjectName(QStringLiteral("cbPorta"));
    cbPorta->setMinimumContentsLength(16);
    eCopias = new QLineEdit(QStringLiteral("1"), Panel3);
    eCopias->setObjectName(QStringLiteral("eCopias"));
    eAvanco = new QLineEdit(QStringLiteral("600"), Panel3);
    eAvanco->setObjectName(QStringLiteral("eAvanco"));
    decimalField(eCopias, platform::TypedNumber::count());
    decimalField(eAvanco, platform::TypedNumber::count());
    SpinEdit1 = new QSpinBox(Panel3);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // The spin box keeps its value between 0 and 30 by itself, so printing reads it without the
    // check that the two typed counts go through.
    SpinEdit1->setRange(0, 30);
    SpinEdit1->setValue(12);
    ckMemoria = new QCheckBox(QStringLiteral("Limpar Memória"), Panel3);
    ckMemoria->setObjectName(QStringLiteral("ckMemoria"));
    ckMemoria->setChecked(true);
    // Showing Panel3 does not bring back a child hidden explicitly, and the box is given no row in
    // the form. It stays ticked, and its state still goes into the setup as clearMemory.
    ckMemoria->hide();
    btnFecharConfiguracao = new QPushButton(QStringLiteral("X"), Panel3);
    btnFecharConfiguracao->setObjectName(QStringLiteral("btnFecharConfiguracao"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Modelo:"), cbModelo);
    form->addRow(QStringLiteral("Porta:"), cbPorta);
    form->addRow(QStringLiteral("Nº Copias"), eCopias);
    form->addRow(QStringLiteral("Avanço Etq:"), eAvanco);
    form->addRow(QStringLiteral("Definição Etiqueta ºC:"), SpinEdit1);
    auto *title = new QLabel(QStringLiteral("CONFIGURAÇÕES"), Panel3);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    btnFecharConfiguracao->setMaximumWidth(btnFecharConfiguracao->fontMetrics().horizontalAdvance(u"XX"_s) + 16);
    auto *close = new QHBoxLayout;
    close->addWidget(title);
    close->addStretch();
    close->addWidget(btnFecharConfiguracao);
    auto *box = new QVBoxLayout(Panel3);
    box->addLayout(close);
    box->addLayout(form);

    // The ports file's first line names the database server; the next two
    // may name label printers.
    const serviceorders::LabelPorts ports =
        serviceorders::labelPorts(platform::readWindowsTextFile(platform::windowsPath(QStringLiteral("c:\\bkp\\sys.txt"))));
    // The ports are read once, as the panel is built. A change to the ports file shows when this
    // method next runs, not when the panel is next opened.
    cbPorta->addItems(ports.ports);
    cbPorta->setCurrentIndex(ports.selected);
}

// Must run after createLabelSettings, as the close button connected here is made there.
void TfrmServicosNQ::connectLabelSettings()
{
    onClick(AdvGlowButton1, &TfrmServicosNQ::AdvGlowButton1Click);
    onClick(AdvGlowButton2, &TfrmServicosNQ::AdvGlowButton2Click);
    onClick(btnFecharConfiguracao, [this] { Panel3->hide(); });
}

void TfrmServicosNQ::AdvGlowButton2Click()
{
    // The panel belongs to no layout, so it is sized and centred by hand at each opening, which
    // also follows a resized screen. The size must settle first because the centring uses it: on a
    // screen 1000 wide, a panel 300 wide goes to 350.
    Panel3->adjustSize();
    Panel3->move((width() - Panel3->width()) / 2, (height() - Panel3->height()) / 2);
    Panel3->show();
    Panel3->raise();
    cbModelo->setFocus();
}

void TfrmServicosNQ::AdvGlowButton1Click()
{
    if (!qryItensPedido->Active() || qryItensPedido->IsEmpty())
        return; // the grid shows no line: a saved order comes back through the search first
    // The two counts, the geometry, the setup and the port are all checked before the first label
    // is sent. The first that fails ends the printing with nothing on paper.
    const auto copies = wholeNumber(eCopias);
    if (!copies)
        return;
    const auto advance = wholeNumber(eAvanco);
    if (!advance)
        return;
    QString error;
    const auto geometry = platform::label::configuredGeometry(&error);
    if (!geometry) {
        platform::Warn(this, error, platform::titles::Atencao);
        return;
    }
    const platform::label::Setup setup{.language = platform::label::languageAt(cbModelo->currentIndex()),
                                       .advance = *advance,
                                       .temperature = SpinEdit1->value(),
                                       .clearMemory = ckMemoria->isChecked(),
                                       .geometry = *geometry};
    // Text that is no number gives 0 here and does not stop the printing.
    const qint64 codcli = dbedtCodCli->text().trimmed().toLongLong();
    const qint64 numped = edtSrvN->text().trimmed().toLongLong();
    const QDate orderDate = tblPedido->FieldByName(QStringLiteral("dtpedido")).AsDate();
    QList<platform::label::Label> labels;
    const int count = qryItensPedido->RecordCount();
    for (int r = 0; r < count; ++r) {
        // The fields are read inside the callback, while the dataset answers for row r. The
        // finished label is added to the list there too, so nothing depends on the row afterwards.
        qryItensPedido->readRow(r, [&] {
            const auto field = [this](const char *name) -> platform::Field & {
                return qryItensPedido->FieldByName(QString::fromLatin1(name));
            };
            // The letters go by place: ouro, prata, rose, verde, vci, vsimples. A line with only
            // ouro and vci ticked gives SNNNSN. The string taken by setFinishes has another order,
            // so the two cannot be exchanged.
            QString flags;
            for (const char *name : {"CKouro", "CKprata", "CKrose", "CKverde", "CKvci", "CKvsimples"})
                flags += field(name).AsString() == u"S" ? u'S' : u'N';
            const serviceorders::LabelLine line{
                .coditem = field("coditem").AsInteger(),
                .description = field("descricao").AsString(),
                .serviceType = field("tiposervico").AsString(),
                .observation = field("obs").AsString(),
                .finishFlags = flags,
                .entryGrams = field("kgentrada").AsMoney()};
            labels << serviceorders::serviceOrderLabel(codcli, numped, orderDate, line, *copies);
        });
    }
    // One label answers for all, as they share the setup and the number of copies. The list has a
    // first label because an empty query returned at the top.
    if (const auto why = platform::label::refusal(setup, labels.first())) {
        platform::Warn(this, *why, platform::titles::Atencao);
        return;
    }
    const auto destination = platform::label::destinationOf(cbPorta->currentText(), &error);
    if (!destination) {
        platform::Warn(this, error, platform::titles::Atencao);
        return;
    }
    // One job per label: a label sent stays printed when a later one fails.
    for (const platform::label::Label &label : std::as_const(labels)) {
        // The loop stops at the first failure. With five lines and a failure on the third, two
        // labels have gone out and the last two are not tried.
        if (!platform::label::send(platform::label::render(label, setup), *destination,
                                   QStringLiteral("Etiqueta O.S. %1").arg(numped), &error)) {
            platform::Warn(this, error, platform::titles::Atencao);
            return;
        }
    }
}
