/*
 * Gathers the period and the options of a DIEF declaration and writes the file they produce. Each
 * option group numbers its buttons from 0, and those numbers are what the code reads back: 1
 * stands for inventory or for rectifying, and the reason's number is its row in `kReasons`.
 * Generating checks the dates, has `dief::build` make all the lines while the bar follows its
 * progress, and only then writes them in one go, so a failure while building leaves the disk
 * untouched.
 */
#include "fiscal/exports/tfrmgerardief.h"

#include "app/windownames.h"
#include "fiscal/exports/dieffile.h"
#include "fiscal/exports/periodcheck.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/settings.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The first text is the caption of a button and the second the code that goes into the file. A
// row's position is its button's number, so rows can be added or moved freely, provided that each
// caption keeps its code. The codes have gaps, which is why they are looked up and not calculated:
// button 1 is "03".
const std::pair<const char *, const char *> kReasons[] = {
    {"Mensal", "01"},
    {"Baixa cadastral", "03"},
    {"Alteração de regime de recolhimento", "04"},
    {"Alteração de endereço", "05"},
    {"Alteração de sistemática de tributação", "06"},
    {"Fiscalização", "07"},
    {"Estoque final do Exercício", "09"},
    {"Estoque na Baixa Cadastral", "10"},
};

// Creates the box and hands its button group back through `group`, which the box owns. Needs at
// least one item, since the first button is checked without a test.
QGroupBox *radioGroup(const char *name, const QString &caption, const QStringList &items, QButtonGroup *&group,
                      QWidget *parent)
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    group = new QButtonGroup(box);
    group->setObjectName(QString::fromLatin1(name));
    auto *column = new QVBoxLayout(box);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], box);
        // The number is given explicitly; left to Qt, the numbers would be negative and useless as
        // an index.
        group->addButton(button, i);
        column->addWidget(button);
    }
    // A choice exists from the start, and the group is exclusive by Qt's default, so the user can
    // change it but not clear it.
    group->button(0)->setChecked(true);
    return box;
}

} // namespace

TfrmGerarDIEF::TfrmGerarDIEF(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmGerarDIEF"));
    setWindowTitle(QStringLiteral("Gerador DIEF"));
    edtDt1 = new platform::DateEdit(Panel1);
    edtDt1->setObjectName(QStringLiteral("edtDt1"));
    edtDt2 = new platform::DateEdit(Panel1);
    edtDt2->setObjectName(QStringLiteral("edtDt2"));
    btnGerar = button("btnGerar", QStringLiteral("Gerar"));
    btnPesquisar = button("btnPesquisar", QStringLiteral("Pesquisar"));
    btnSair = button("btnSair", QStringLiteral("Sair"), 6);
    PageControl1 = new QTabWidget(Panel2);
    // Made without a parent: the tab widget takes both pages over in `addTab`.
    auto *parameters = new QWidget;
    auto *items = new QWidget;
    PageControl1->addTab(parameters, QStringLiteral("Parâmetros"));
    PageControl1->addTab(items, QStringLiteral("Relação de Itens"));
    QStringList reasons;
    // The captions hold accented letters and are decoded as UTF-8. Going through the table in
    // order is what ties each button's number to its row.
    for (const auto &[text, code] : kReasons)
        reasons << QString::fromUtf8(text);
    auto *params = new QHBoxLayout(parameters);
    auto *left = new QVBoxLayout;
    left->addWidget(radioGroup("rgTipoDIEF", QStringLiteral("Tipo de DIEF:"),
                               {QStringLiteral("DIEF"), QStringLiteral("Inventário")}, rgTipoDIEF, parameters));
    left->addWidget(radioGroup("rgFinalidade", QStringLiteral("Finalidade da Declaração"),
                               {QStringLiteral("Normal"), QStringLiteral("Retificação")}, rgFinalidade, parameters));
    left->addStretch();
    params->addLayout(left);
    params->addWidget(radioGroup("rgMotivo", QStringLiteral("Motivo da Declaração:"), reasons, rgMotivo, parameters));
    ProgressBar1 = new QProgressBar(items);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    auto *itemsLayout = new QVBoxLayout(items);
    itemsLayout->addWidget(ProgressBar1);
    itemsLayout->addStretch();

    setClientSize(720, 420);
    auto *header = new QHBoxLayout(Panel1);
    header->setContentsMargins(4, 2, 4, 2);
    header->addWidget(new QLabel(QStringLiteral("Período:"), Panel1));
    header->addWidget(edtDt1);
    header->addWidget(new QLabel(QStringLiteral("a"), Panel1));
    header->addWidget(edtDt2);
    header->addStretch();
    header->addWidget(btnGerar);
    header->addWidget(btnPesquisar);
    header->addWidget(btnSair);
    auto *body = new QVBoxLayout(Panel2);
    body->addWidget(PageControl1);

    onClick(btnGerar, &TfrmGerarDIEF::btnGerarClick);
    onClick(btnSair, &TfrmGerarDIEF::btnSairClick);
    FormCreate();
    // Both ends start at the server's date, not the workstation's, so the period is one day until
    // the user changes it.
    edtDt1->setDate(platform::ServerClock::today());
    edtDt2->setDate(platform::ServerClock::today());
}

QString TfrmGerarDIEF::MotivoDeclaracao()
{
    // `checkedId` is -1 when no button is checked; the index is then not used and the last reason
    // found is returned again.
    const int chosen = rgMotivo->checkedId();
    if (chosen >= 0)
        m_reason = QString::fromLatin1(kReasons[chosen].second);
    return m_reason;
}

void TfrmGerarDIEF::btnGerarClick()
{
    // An invalid date ends the click here, after the warning, before anything is built.
    if (!exportfiles::periodTyped(this, {edtDt1, edtDt2}))
        return;
    const dief::Built built = dief::build({.first = edtDt1->date(),
                                           .last = edtDt2->date(),
                                           .inventory = rgTipoDIEF->checkedId() == 1,
                                           .rectifying = rgFinalidade->checkedId() == 1,
                                           .reason = MotivoDeclaracao()},
                                          [this](int done, int total) {
                                              // A range from 0 to 0 would turn the bar into Qt's
                                              // busy indicator, so an empty job gets the range 0
                                              // to 1.
                                              ProgressBar1->setRange(0, std::max(total, 1));
                                              ProgressBar1->setValue(done);
                                          });
    const QString path = platform::windowsPath(QStringLiteral("C:\\DIEF.txt"));
    // Filled by `writeWhole` when it fails, and put into the exception's message. The success
    // message comes only after this test.
    QString reason;
    if (!fixedrecord::writeWhole(path, built.lines, false, &reason))
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar o arquivo C:\\DIEF.txt: %1. Nada foi gravado.").arg(reason).toStdString());
    platform::Inform(this, QStringLiteral("Arquivo C:\\DIEF.txt gravado com sucesso."),
                     platform::Title(QStringLiteral("Inforamção")));
}

void TfrmGerarDIEF::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmGerarDIEF)
