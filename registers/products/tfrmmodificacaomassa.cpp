#include "registers/products/tfrmmodificacaomassa.h"

#include "app/fieldkit.h"
#include "app/logincontext.h"
#include "app/formlayout.h"
#include "app/windownames.h"
#include "platform/application.h"
#include "platform/connection.h"
#include "platform/dialogs.h"
#include "platform/wayout.h"
#include "platform/numbers/format.h"
#include "registers/products/massprice.h"
#include "registers/products/tfrmcustos.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

TARVELO_REGISTER_WINDOW(TfrmModificacaoMassa)

namespace {

QString shownPercent(double value)
{
    return platform::FormatFloat(QStringLiteral("0.00"), value);
}

// The product screens open behind this window.
QList<QPointer<TfrmCustos>> openProductScreens()
{
    QList<QPointer<TfrmCustos>> screens;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *screen = qobject_cast<TfrmCustos *>(window))
            screens << screen;
    }
    return screens;
}


} // namespace

TfrmModificacaoMassa::TfrmModificacaoMassa(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmModificacaoMassa"));
    setWindowTitle(QStringLiteral("Aumento de Preços de Venda em Percentual"));
    createControls();
    layOut();
    connectHandlers();
}

void TfrmModificacaoMassa::createControls()
{
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair [ESC]"), 6);
    edtSubTotal = new QLineEdit(shownPercent(0), this);
    edtSubTotal->setObjectName(QStringLiteral("edtSubTotal"));
    edtSubTotal->setAlignment(Qt::AlignRight);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("ACESSÓRIO"), QStringLiteral("BRUTO"),
                         QStringLiteral("DIVERSOS")});
    ComboBox1->setCurrentIndex(0);
    brnMassa = button("brnMassa", QStringLiteral("PROCESSAR ALTERAÇÕES"));
    // Prices of the whole catalogue are the administrator profile's alone.
    brnMassa->setEnabled(CurrentProfileCode.trimmed() == u"1");
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setRange(0, 1);
    Gauge1->setValue(0);
    Label3 = label("Label3", QStringLiteral("Total"));
    DBText1 = label("DBText1", QString()); // the product being changed
}

void TfrmModificacaoMassa::layOut()
{
    setClientSize(520, 230);
    LayOutHeaderButtons({btnSair});
    edtSubTotal->setMaximumWidth(120);
    using namespace layout;
    VBox{Form{{u"% ACRÉSCIMO", edtSubTotal}, {u"SELEICONE A SEÇÃO:", ComboBox1}},
         HBox{brnMassa, Stretch{}}, Gauge1, HBox{Label3, DBText1, Stretch{}}, Stretch{}}
        .attachTo(Panel2);
}

void TfrmModificacaoMassa::connectHandlers()
{
    onClick(brnMassa, &TfrmModificacaoMassa::brnMassaClick);
    onClick(btnSair, &TfrmModificacaoMassa::btnSairClick);
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    // A percentage to the hundredth; a minus sign first lowers the prices.
    decimalField(edtSubTotal, {.decimals = 2, .negative = true});
    connect(edtSubTotal, &QLineEdit::editingFinished, this,
            [this] { platform::guarded([&] { edtSubTotalExit(); }); });
}

void TfrmModificacaoMassa::edtSubTotalExit()
{
    // An empty field is no change; anything else is shown as it reads, or
    // refused with its reason and kept to be mended (not on the way out).
    if (platform::isWayOut(QApplication::focusWidget()))
        return;
    if (edtSubTotal->text().trimmed().isEmpty())
        edtSubTotal->setText(shownPercent(0));
    edtSubTotal->setText(shownPercent(typedFigure(edtSubTotal)));
}

void TfrmModificacaoMassa::showProgress(const massprice::Progress &progress)
{
    Gauge1->setRange(0, std::max(progress.total, 1));
    Gauge1->setValue(progress.done);
    Label3->setText(QStringLiteral("%1/%2").arg(progress.done).arg(progress.total));
    DBText1->setText(progress.product);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmModificacaoMassa::brnMassaClick()
{
    if (CurrentProfileCode.trimmed() != u"1")
        return;
    const double percent = edtSubTotal->text().trimmed().isEmpty() ? 0 : typedFigure(edtSubTotal);
    edtSubTotal->setText(shownPercent(percent));
    if (percent == 0) {
        platform::Warn(this, QStringLiteral("Informe um percentual válido"), platform::titles::Atencao);
        edtSubTotal->setFocus();
        return;
    }
    // A cut of 100 % or more leaves every price of the family at zero or
    // below, and no later percentage brings it back.
    if (percent <= -100) {
        platform::Warn(this,
                       QStringLiteral("Um percentual de -100 ou menos zeraria os preços: informe um "
                                      "percentual maior que -100."),
                       platform::titles::Atencao);
        edtSubTotal->setFocus();
        return;
    }
    if (!platform::Ask(this, QStringLiteral("Recalcular Preço"), platform::titles::Atencao))
        return;
    // An open product screen lets its product go first: it would show, and
    // could save, the prices this change replaces.
    for (const QPointer<TfrmCustos> &screen : openProductScreens()) {
        if (screen && !screen->releaseForPriceChange())
            return;
    }
    massprice::Change change;
    change.choice = static_cast<massprice::Choice>(ComboBox1->currentIndex());
    change.percent = percent;
    change.userCode = CurrentUserCode.toInt();
    change.login = CurrentLogin;
    brnMassa->setEnabled(false);
    try {
        massprice::apply(*platform::Connection::defaultConnection(), change,
                         [this](const massprice::Progress &p) { showProgress(p); });
    } catch (...) {
        // Nothing was changed; the error box has told why.
        brnMassa->setEnabled(true);
        Gauge1->setValue(0);
        Label3->setText(QStringLiteral("Total"));
        DBText1->clear();
        throw;
    }
    brnMassa->setEnabled(true);
    platform::Inform(this, QStringLiteral("Acréscimo feito com sucesso"), platform::titles::Atencao);
}

void TfrmModificacaoMassa::btnSairClick()
{
    // The product screens show their products again, at the prices stored.
    for (const QPointer<TfrmCustos> &screen : openProductScreens()) {
        if (screen)
            screen->showAfterPriceChange();
    }
    close();
}
