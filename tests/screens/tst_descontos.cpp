// A discount larger than what it discounts is refused with words before
// anything is booked. Every registered window is opened and its discount
// fields are found by themselves: a figure field captioned, named or bound
// as a discount ("Desconto", "Desc.", "vldesc", "aliqdesc"). Each is typed
// with a discount above any base the window can hold there (past 100 for a
// percentage, a large amount for a value), as the window opens and after its
// "Novo", and every button that writes is pressed: no table the window writes
// changes, and a percentage's refusal names the field by its caption. A
// field the sweep cannot reach (its window needs a document its opener hands
// it) names the test that types it past its base. A discount field added
// later is swept too.

#include "tests/screens/figuretyping.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "app/fieldkit.h"
#include "app/registerwindow.h"
#include "db/schema.h"
#include "platform/connection.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "platform/wayout.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace figuretyping;

namespace {

QString plain(QString text)
{
    text.remove(u'&');
    text = text.simplified();
    while (text.endsWith(u':') || text.endsWith(u'.'))
        text.chop(1);
    return text.trimmed();
}

// The label a person reads for the field: its buddy, or the one its layout
// puts just before it (at its left in a grid or form, above it in a column).
QString captionOf(QLineEdit *edit)
{
    for (const QLabel *label : edit->window()->findChildren<QLabel *>()) {
        if (label->buddy() == edit)
            return plain(label->text());
    }
    QWidget *parent = edit->parentWidget();
    QList<QLayout *> layouts = parent ? parent->findChildren<QLayout *>() : QList<QLayout *>();
    if (parent && parent->layout())
        layouts.prepend(parent->layout());
    for (QLayout *layout : std::as_const(layouts)) {
        const int index = layout->indexOf(edit);
        if (index < 0)
            continue;
        const QLabel *label = nullptr;
        if (auto *form = qobject_cast<QFormLayout *>(layout)) {
            label = qobject_cast<const QLabel *>(form->labelForField(edit));
        } else if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(index, &row, &column, &rows, &columns);
            QLayoutItem *left = column > 0 ? grid->itemAtPosition(row, column - 1) : nullptr;
            label = left ? qobject_cast<const QLabel *>(left->widget()) : nullptr;
        } else if (index > 0 && layout->itemAt(index - 1)) {
            label = qobject_cast<const QLabel *>(layout->itemAt(index - 1)->widget());
        }
        return label ? plain(label->text()) : QString();
    }
    return {};
}

bool saysDiscount(const QString &text)
{
    static const QRegularExpression discount(u"desc(onto|ontos)?\\b|desc\\.|vldesc|aliqdesc|perdesc"_s,
                                             QRegularExpression::CaseInsensitiveOption);
    return discount.match(text).hasMatch() && !text.contains(u"descri"_s, Qt::CaseInsensitive);
}

// Discount fields a window opened alone cannot reach (they need a document
// handed by their opener), each typed past its base by the test named.
const QHash<QString, QString> kDrivenElsewhere{
    {u"TfrmChequePagamento/edtDesconto"_s, u"tst_pagamentocheques::pagamentoDeNadaRecusado"_s},
    {u"TfrmPagamentoTitulos/edtDesconto"_s, u"tst_pagamentocheques::pagamentoDeNadaRecusado"_s},
    {u"TfrmEdicaoNFSaida/edtVlDesconto"_s, u"tst_visualizanotasaida::discountAboveTheProductsIsNotWritten"_s},
    {u"TfrmEdicaoPedidoVenda/edtdesconto"_s,
     u"this sweep on TfrmVendaDeProdutos/edtdesconto, the same line fields and rule"_s},
    {u"TfrmBaixaDeTituloAPagar/edtDesconto"_s, u"tst_baixacontaspagar::salvarRecusado"_s},
    {u"TfrmRecibo/EdtNfAdicional"_s, u"tst_recibo::descontoMaiorQueOTotalNaoQuita"_s},
};

struct DiscountField
{
    QPointer<QLineEdit> edit;
    QString caption;
    QString typed; // a discount above any base the window holds
    bool rate = false;
};

// Whether the words told of the figure typed name the field by the caption
// the clerk reads (its closing dot left to the sentence). Words of another
// refusal first (a supplier not given yet) judge no figure: the field's own
// comes when that one is mended.
bool namesField(const QStringList &told, const QString &caption, const QString &typed)
{
    bool judged = false;
    for (const QString &words : told) {
        if (!words.contains(u'\'' + typed + u'\'') && !words.contains(u"desconto"_s, Qt::CaseInsensitive))
            continue;
        judged = true;
        if (words.contains(u'"' + caption + u'"') || words.contains(u'"' + caption + u".\""_s))
            return true;
    }
    return !judged;
}

QList<DiscountField> discountFields(QWidget *window)
{
    QList<DiscountField> found;
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        if (!ownEdit(edit) || edit->window() != window || edit->objectName().isEmpty())
            continue;
        platform::EditBinder *binder = binderOf(edit);
        // The column a bound field shows is known once its rows are read.
        if (platform::Query *query = binder ? binder->query() : nullptr;
            query && !query->Active() && !query->updateTable().isEmpty() && !query->sql().trimmed().isEmpty()) {
            try {
                query->Open();
            } catch (const platform::DatabaseError &) {
                // (a dataset that needs what its opener hands it)
            }
        }
        platform::Field *column = binder ? binder->field() : nullptr;
        const std::optional<platform::TypedNumber> rule = figureRule(edit);
        if (!rule && !(column && column->isNumeric()))
            continue;
        const QString caption = captionOf(edit);
        const QString name = edit->objectName().mid(3) + u' ' + (column ? column->fieldName() : QString());
        if (!saysDiscount(caption) && !saysDiscount(name))
            continue;
        // A rate (its caption or column says so, or its rule stops at 100)
        // is past the whole at 150; a value, past any document a test holds.
        const bool rate = caption.contains(u'%') || name.contains(u"aliq"_s, Qt::CaseInsensitive) ||
                          name.contains(u"per"_s, Qt::CaseInsensitive) || (rule && rule->largest <= 100);
        found.append({edit, caption.isEmpty() ? edit->objectName() : caption, rate ? u"150"_s : u"99999"_s, rate});
    }
    return found;
}

// The buttons that write what was typed.
bool writesTyping(const QAbstractButton *button)
{
    if (platform::plainCaption(button->text()).compare(u"Sair"_s, Qt::CaseInsensitive) == 0)
        return false;
    static const QRegularExpression saves(
        u"^(salvar|gravar|confirmar?|finalizar|ok|encerrar|concluir|processar|incluir|inserir|adiciona|quitar|"
        u"baixar|gerar|receber|pagar)"_s,
        QRegularExpression::CaseInsensitiveOption);
    return !platform::isWayOut(button) &&
           (platform::writes(button) || saves.match(platform::plainCaption(button->text())).hasMatch());
}

QList<QPointer<QAbstractButton>> writingButtons(QWidget *window)
{
    QList<QPointer<QAbstractButton>> found;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if ((qobject_cast<QPushButton *>(b) || qobject_cast<QToolButton *>(b)) && b->window() == window &&
            !b->objectName().isEmpty() && writesTyping(b))
            found << b;
    }
    return found;
}

QAbstractButton *newButton(QWidget *window)
{
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (b->window() == window && b->isVisible() && b->isEnabled() &&
            (b->objectName() == u"btnNovo" || platform::plainCaption(b->text()).startsWith(u"Novo"_s)))
            return b;
    }
    return nullptr;
}

bool typeInto(const DiscountField &f)
{
    if (!f.edit)
        return false;
    showPageOf(f.edit);
    if (!f.edit->isVisible() || !f.edit->isEnabled() || f.edit->isReadOnly())
        return false;
    QApplication::setActiveWindow(f.edit->window());
    if (!f.edit->hasFocus()) {
        f.edit->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }
    if (!f.edit || !f.edit->hasFocus())
        return false;
    f.edit->selectAll();
    QTest::keyClick(f.edit, Qt::Key_Delete);
    for (const QChar c : f.typed)
        QTest::keyClick(f.edit, char(c.unicode()));
    return f.edit && f.edit->text() == f.typed;
}

} // namespace

class TestDescontos : public WindowSweep
{
    Q_OBJECT

public:
    TestDescontos()
        : WindowSweep("campos de desconto")
    {
    }

private Q_SLOTS:
    void initTestCase();
    void discountAboveItsBase_data();
    void discountAboveItsBase();

private:
    // Each discount field typed past its base and every writing button pressed.
    void walk(QWidget *window, const QString &where, QStringList &faults, QSet<QString> &reached);
};

void TestDescontos::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
}

void TestDescontos::discountAboveItsBase_data()
{
    rowPerWindow();
}

void TestDescontos::walk(QWidget *window, const QString &where, QStringList &faults, QSet<QString> &reached)
{
    const QPointer<QWidget> held(window);
    for (const DiscountField &f : discountFields(window)) {
        if (!held || !held->isVisible())
            return;
        for (const QPointer<QAbstractButton> &button : writingButtons(window)) {
            if (!held || !held->isVisible() || !button || !button->isVisible() || !button->isEnabled())
                continue;
            tests::dialogs().take();
            const QString tables = tablesOf(window);
            if (!typeInto(f))
                break;
            reached << f.edit->objectName();
            const QString caption = platform::plainCaption(button->text());
            QTest::mouseClick(button, Qt::LeftButton);
            QCoreApplication::processEvents();
            if (!held)
                break;
            // A question before the write ("Tem certeza...?") is answered yes,
            // as a clerk going on with the press.
            if (const QList<tests::RecordedDialog> asked = tests::dialogs().recorded();
                button && !asked.isEmpty() && asked.last().text.endsWith(u'?') && !saysDiscount(asked.last().text)) {
                tests::dialogs().take();
                tests::dialogs().answer(platform::Button::Yes);
                if (!typeInto(f))
                    break;
                QTest::mouseClick(button, Qt::LeftButton);
                QCoreApplication::processEvents();
                if (!held)
                    break;
            }
            const QStringList told = tests::dialogs().takeTexts();
            const QString what =
                u"%1/%2 (\"%3\"): %4 digitado, clicado \"%5\""_s.arg(where, f.edit ? f.edit->objectName() : u"?"_s,
                                                                    f.caption, f.typed, caption);
            if (const QString now = tablesOf(window); now != tables)
                faults << u"%1: gravou-se (%2 → %3); disse-se \"%4\""_s.arg(what, tables, now, told.join(u" | "_s));
            // A percentage past the whole is refused by the field's own
            // check, which runs before the press: the clerk reads which field
            // it was, among the several figures a line or a document holds.
            else if (f.rate && !namesField(told, f.caption, f.typed))
                faults << u"%1: a recusa não nomeia o campo: \"%2\""_s.arg(what, told.join(u" | "_s));
        }
    }
}

void TestDescontos::discountAboveItsBase()
{
    QFETCH(QString, name);
    QStringList faults;
    QSet<QString> reached;
    std::unique_ptr<QDialog> window = shownWindow(name);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    const QList<DiscountField> fields = discountFields(window.get());
    if (fields.isEmpty()) {
        window->close();
        return;
    }
    walk(window.get(), name + u" (aberta)"_s, faults, reached);
    if (window && window->isVisible()) {
        if (QAbstractButton *novo = newButton(window.get())) {
            tests::dialogs().take();
            QTest::mouseClick(novo, Qt::LeftButton);
            QCoreApplication::processEvents();
            tests::dialogs().take();
            if (window && window->isVisible())
                walk(window.get(), name + u" (após Novo)"_s, faults, reached);
        }
    }
    for (const DiscountField &f : fields) {
        if (!f.edit)
            continue;
        const QString field = name + u'/' + f.edit->objectName();
        const bool here = reached.contains(f.edit->objectName());
        m_found << u"%1 (\"%2\")%3"_s.arg(field, f.caption,
                                           here ? QString() : u" por "_s + kDrivenElsewhere.value(field, u"?"_s));
        if (!here && !kDrivenElsewhere.contains(field))
            faults << u"%1 (\"%2\"): campo de desconto que esta varredura não alcança e nenhum teste digita "
                      u"acima da sua base"_s.arg(field, f.caption);
    }
    if (window)
        window->close();
    tests::dialogs().take();
    if (!faults.isEmpty())
        QFAIL(qPrintable(faults.join(u"\n    "_s)));
}

TARVELO_TEST_MAIN(TestDescontos)

#include "tst_descontos.moc"
