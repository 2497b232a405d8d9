/*
 * Writes up to six master-data files for the SysPDV point-of-sale program, one for each checked
 * box that has a step in kSteps. Box and gauge numbers count from 1 and tie the tables together: a
 * caption's place in kCaptions gives its box number, and kSteps names the box and gauge that go
 * with a file. A press walks kSteps in order, calls syspdv::writeFile for the checked ones and
 * collects successes, failures and cut texts. One message at the end reports them, with failures
 * deciding whether it is a warning.
 */
#include "fiscal/exports/tfrmsyspdv.h"

#include "app/windownames.h"
#include "fiscal/exports/cutsreport.h"
#include "fiscal/exports/syspdvfiles.h"
#include "platform/connection.h"
#include "platform/dialogs.h"
#include "platform/settings.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The position is the box number less one: the sixth caption, Clientes, becomes CheckBox6, which
// kSteps pairs with the customers file. Inserting or moving a caption shifts the numbers used in
// kSteps and in createControls, and the loops there and in layOut count on thirty entries.
const char *const kCaptions[] = {
    "Administradora - SYSPADM.TXT",
    "Aplicação - SYSPAPLIC.TXT",
    "Cartão Fidelidade - SYSPCAR.TXT",
    "Característica - SYSPCARAC.TXT",
    "CFOP - SYSPCFO.TXT",
    "Clientes - SYSPCLI.TXT",
    "Código Auxiliar do Produto, EAN e referências - SYSPAUX.TXT",
    "Composição de Produtos - SYSPCMP.TXT",
    "Contas Receber - SYSPCRC.TXT",
    "Estoque - SYSPEST.TXT",
    "Estoque por Loja - SYSPESTCON.TXT",
    "Grupo de Produto - SYSPGRP.TXT",
    "Finalizadora - SYSPFZD.TXT",
    "Fornecedor - SYSPFOR.TXT",
    "Funcionário - SYSPFUN.TXT",
    "Impostos Federais - SYSPIMPFED.TXT",
    "Impostos Federais/Produto - SYSPIMPPRO.TXT",
    "Plano de Contas - SYSPPLC.TXT",
    "Plano de Pagamento - SYSPPLP.TXT",
    "Preço Programado - SYSPPRP.TXT",
    "Produto - SYSPPRO.TXT",
    "Produto Fornecedor - SYSPPROFOR.TXT",
    "Ramo - SYSPRAM.TXT",
    "Referência do Fabricante - SYSPFAB.TXT",
    "Reservado - Reservado para Finalização de Prévenda - ",
    "Seção - SYSPSEC.TXT",
    "Séries dos Produtos - SYSPSER.TXT",
    "Subgrupo de Produto - SYSPSBG.TXT",
    "Taxa das Administradoras de Cartão - SYSPTXA.TXT",
    "Venda Casada - SYSPVDC.TXT",
};

// The six files written, in the order they are written: check box, gauge.
struct Step
{
    syspdv::File file;
    int checkBox;
    int gauge;
};
// Gauge numbers follow the bars' places on the window, not the writing order: customers go first
// but move the sixth bar.
constexpr Step kSteps[] = {
    {syspdv::File::Customers, 6, 6},  {syspdv::File::AuxiliaryCodes, 7, 1}, {syspdv::File::Groups, 12, 4},
    {syspdv::File::Products, 21, 2},  {syspdv::File::Sections, 26, 3},      {syspdv::File::SubGroups, 28, 5},
};

const QString kFolder = QStringLiteral("C:\\SYSPDV\\");

} // namespace

TfrmSysPDV::TfrmSysPDV(QWidget *owner) : TfrmModelo(owner)
{
    // The order matters: layOut places the controls made here, and onClick needs the buttons to
    // exist.
    createControls();
    layOut();
    onClick(Button1, &TfrmSysPDV::Button1Click);
    onClick(btnSair, &TfrmSysPDV::btnSairClick);
    FormCreate();
}

void TfrmSysPDV::createControls()
{
    setObjectName(QStringLiteral("frmSysPDV"));
    setWindowTitle(QStringLiteral("Integração com o SysPDV"));
    Button1 = button("Button1", QStringLiteral("Gerar Arquivos"));
    btnSair = button("btnSair", QStringLiteral("Sair"), 6);
    for (int i = 0; i < 30; ++i) {
        // The captions are narrow literals with accented letters, so they are decoded as UTF-8.
        auto *box = new QCheckBox(QString::fromUtf8(kCaptions[i]), Panel2);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        checkBoxes << box;
    }
    for (const int checked : {7, 12, 21, 26, 28})
        checkBox(checked)->setChecked(true);
    for (int i = 0; i < 6; ++i) {
        auto *bar = new QProgressBar(Panel2);
        bar->setObjectName(QStringLiteral("Gauge%1").arg(i + 1));
        bar->setValue(0);
        gauges << bar;
    }
}

void TfrmSysPDV::layOut()
{
    setClientSize(900, 520);
    auto *header = new QHBoxLayout(Panel1);
    header->setContentsMargins(4, 2, 4, 2);
    header->addWidget(Button1);
    header->addStretch();
    header->addWidget(btnSair);
    auto *body = new QVBoxLayout(Panel2);
    auto *boxes = new QGridLayout;
    // Fills two columns of fifteen, downwards: index 20, the box numbered 21, lands in row 5 of
    // the second column, both counted from 0.
    for (int i = 0; i < 30; ++i)
        boxes->addWidget(checkBoxes[i], i % 15, i / 15);
    body->addLayout(boxes);
    for (QProgressBar *bar : std::as_const(gauges))
        body->addWidget(bar);
    body->addStretch();
}

// Each file is written on its own: one that cannot be written (its folder
// refused, the server gone) is told at the end and keeps its box checked for
// the next press, and the files after it are written all the same.
void TfrmSysPDV::Button1Click()
{
    const QString folder = platform::windowsPath(kFolder);
    // Makes missing parent folders too, and succeeds when the folder is already there.
    QDir().mkpath(folder);
    QStringList written;
    QStringList failed;
    fixedrecord::Cuts cuts;
    for (const Step &step : kSteps) {
        QCheckBox *box = checkBox(step.checkBox);
        if (!box->isChecked())
            continue;
        QProgressBar *bar = gauge(step.gauge);
        bar->setValue(0);
        syspdv::Written result;
        try {
            // The total is known only once the writer reports, so the range is set with each
            // report, before the value it has to contain.
            result = syspdv::writeFile(step.file, folder, [bar](int done, int total) {
                bar->setRange(0, total);
                bar->setValue(done);
            });
        } catch (const platform::DatabaseError &error) {
            // The continue skips what follows the try block: the box stays checked, and neither a
            // success line nor cuts are recorded for this file.
            failed << QStringLiteral("%1: %2").arg(syspdv::fileName(step.file), error.message());
            continue;
        } catch (const std::runtime_error &error) {
            failed << QStringLiteral("%1: %2").arg(syspdv::fileName(step.file), QString::fromStdString(error.what()));
            continue;
        }
        box->setChecked(false);
        written << QStringLiteral("%1: %2 registro(s)").arg(syspdv::fileName(step.file)).arg(result.records);
        cuts.append(result.cuts);
    }
    // One failure is enough for the warning, which still lists the files that were written and
    // their cuts.
    if (!failed.isEmpty()) {
        QString message = QStringLiteral("Nem todos os arquivos foram gravados em C:\\SYSPDV\\.");
        if (!written.isEmpty())
            message += QStringLiteral("\n\nGravados:\n") + written.join(u'\n');
        message += QStringLiteral("\n\nNão gravados:\n") + failed.join(u'\n');
        message += exportfiles::cutsReport(cuts);
        platform::Warn(this, message, platform::titles::Atencao);
        return;
    }
    // Beyond the sentence, only what the clerk has to look at: texts cut and
    // numbers widened in the files.
    const QString message = QStringLiteral("Arquivos C:\\SYSPDV\\ gravado com sucesso.") + exportfiles::cutsReport(cuts);
    platform::Inform(this, message, platform::Title(QStringLiteral("Inforamção")));
}

void TfrmSysPDV::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmSysPDV)
