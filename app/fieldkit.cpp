/*
 * Builds the edits and buttons of the windows and reads the figures typed into them. decimalField
 * hangs the reading rule on the edit as a child object; the key filter, the error texts and the
 * typed readers look it up there, so a changed rule takes effect at once. setFigureRule passes the
 * same rule to the bound column, which needs the binder to exist by then. Apart from these,
 * growToContents enlarges a fixed-size window to fit its layout.
 */
#include "app/fieldkit.h"

#include "app/formlayout.h"
#include "app/maskedtext.h"
#include "app/tfrmmodelo.h"
#include "platform/data/binders.h"
#include "platform/data/captions.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/wayout.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>

#include <cmath>
#include <stdexcept>

void paintField(QWidget *field, const QColor &colour)
{
    QPalette p = field->palette();
    p.setColor(QPalette::Base, colour);
    field->setPalette(p);
}

platform::Query *namedDataset(QObject *owner, const char *name, platform::Connection *connection)
{
    auto *query = new platform::Query(owner, connection);
    query->setObjectName(QString::fromLatin1(name));
    return query;
}

QString columnText(const platform::Query *query, const char *column)
{
    return query->FieldByName(QString::fromLatin1(column)).AsString();
}

QPushButton *namedButton(QWidget *parent, const char *name, const QString &caption, int picture)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    if (picture >= 0)
        b->setIcon(TfrmModelo::Imagens(picture));
    return b;
}

QLineEdit *columnEdit(QWidget *parent, const QString &name, platform::Query *dataset,
                      const QString &column, CharCase charCase, int maxLength,
                      const QString &digitMask)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    setCharCase(edit, charCase);
    // The mask goes in before the binder, so the binder stores the masked text.
    if (!digitMask.isEmpty())
        setDigitMask(edit, digitMask);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    new platform::EditBinder(edit, dataset, column);
    // storeTyped finds the column again through this property; an edit without it has nothing
    // stored.
    edit->setProperty("dataField", column);
    return edit;
}

void storeTyped(QLineEdit *edit, platform::Query *dataset)
{
    const QString mask = edit->property("digitMask").toString();
    if (!mask.isEmpty()) {
        const QString masked = applyDigitMask(edit->text(), mask);
        if (masked != edit->text())
            edit->setText(masked);
    }
    const QString column = edit->property("dataField").toString();
    platform::Field *f = column.isEmpty() ? nullptr : dataset->FindField(column);
    // Written on a difference only, so leaving an untouched field does not set the column again.
    if (f && f->AsString() != edit->text())
        f->setText(edit->text());
}

bool leftForAnotherControl(const QEvent *event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
           && !platform::leftForWayOut(event);
}

namespace {

// The room a window's contents have on its screen, its frame left out (a
// frame not drawn yet is taken as a usual title bar and border).
QSize roomOnScreen(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // A window with no frame yet gives a difference of 0x0, raised to 8x32: an available area of
    // 1366x768 then leaves 1358x736.
    const QSize frame = (window->frameGeometry().size() - window->size()).expandedTo(QSize(8, 32));
    return screen->availableGeometry().size() - frame;
}

} // namespace

void growToContents(QWidget *window)
{
    QLayout *layout = window->layout();
    // Equal minimum and maximum sizes mark a window of fixed size; one the user can resize is left
    // alone.
    if (!layout || window->minimumSize() != window->maximumSize())
        return;
    // Room is at least the present size, so a window already larger than its screen is not made
    // smaller.
    const QSize room = roomOnScreen(window).expandedTo(window->size());
    const QSize whole = layout->minimumSize();
    QSize need = whole;
    if (whole.width() > room.width() || whole.height() > room.height()) {
        // Too big for the screen: the parts that can scroll give up their
        // room, and the window takes what the screen has.
        for (QScrollArea *area : window->findChildren<QScrollArea *>()) {
            area->setProperty(layout::kMayScroll, true);
            // Layouts cache their size hints, so every level from the scroll area up to the window
            // is told to forget them; otherwise the minimum read below could still be the old one.
            for (QWidget *w = area; w && w != window; w = w->parentWidget()) {
                w->updateGeometry();
                if (w->layout())
                    w->layout()->invalidate();
            }
        }
        layout->invalidate();
        // With a whole of 1000x900, room for 1358x736 and a new minimum of 1000x500, the result is
        // 1000x736. Were the new minimum 760 high, it would win over the room, since contents that
        // cannot scroll must still fit.
        need = whole.boundedTo(room).expandedTo(layout->minimumSize());
    }
    need = need.expandedTo(window->size());
    if (need != window->size())
        window->setFixedSize(need);
}

namespace {

// The rule of a figure field, kept on the field itself so that every reader
// of it, and the check that finds every such field, reads the same one.
class FigureRule : public QObject
{
public:
    // The edit is the parent, so the rule is deleted with it.
    FigureRule(QLineEdit *edit, const platform::TypedNumber &rule) : QObject(edit), rule(rule) {}
    platform::TypedNumber rule;
};

FigureRule *figureRuleOf(const QLineEdit *edit)
{
    if (!edit)
        return nullptr;
    for (QObject *child : edit->children()) {
        // The class has no Q_OBJECT, so qobject_cast and findChild cannot pick it out;
        // dynamic_cast can.
        if (auto *rule = dynamic_cast<FigureRule *>(child))
            return rule;
    }
    return nullptr;
}

const platform::TypedNumber &requiredRule(const QLineEdit *edit)
{
    const FigureRule *kept = figureRuleOf(edit);
    if (!kept)
        throw std::logic_error("typedFigure: the field was not made a figure field (decimalField)");
    return kept->rule;
}

} // namespace

void decimalField(QLineEdit *edit, const platform::TypedNumber &rule)
{
    // The key handler is installed once per edit; a repeated call just replaces the rule.
    if (!figureRuleOf(edit)) {
        platform::onKeyPress(edit, [edit](QChar &key) {
            // The key goes into the text less its selection: a comma typed
            // over the whole figure is the new figure's first.
            const QString into = platform::textBesideSelection(edit);
            // Looked up at each key instead of captured, so a decimal mark changed by
            // setFigureRule applies from the next key.
            const FigureRule *kept = figureRuleOf(edit);
            if (kept && kept->rule.mark != u',')
                platform::decimalKey(key, into, kept->rule.mark);
            else
                TfrmModelo::DecimalKeyFilter(key, into);
        });
        new FigureRule(edit, rule);
        // The rule judges how large a figure may be: a length would cut
        // "1.234,56" to "1.234" without a word.
        edit->setMaxLength(32767); // a line edit's own default
    }
    setFigureRule(edit, rule);
}

void setFigureRule(QLineEdit *edit, const platform::TypedNumber &rule)
{
    // An edit that decimalField has not prepared gains no rule here, though its bound column still
    // takes it.
    if (FigureRule *kept = figureRuleOf(edit))
        kept->rule = rule;
    if (auto *binder = edit->findChild<platform::FieldBinder *>(QString(), Qt::FindDirectChildrenOnly);
        binder && binder->query())
        binder->query()->setTypedNumber(binder->fieldName(), rule);
}

std::optional<platform::TypedNumber> figureRule(const QLineEdit *edit)
{
    if (const FigureRule *kept = figureRuleOf(edit))
        return kept->rule;
    return std::nullopt;
}

QString typedFigureError(const QLineEdit *edit)
{
    return platform::namingField(platform::typedNumberError(edit->text(), requiredRule(edit)),
                                 platform::controlCaption(edit));
}

QString unreadableFigure(const QWidget *field)
{
    const auto *edit = qobject_cast<const QLineEdit *>(field);
    if (!edit || edit->text().trimmed().isEmpty())
        return {};
    const auto *binder = edit->findChild<platform::EditBinder *>(QString(), Qt::FindDirectChildrenOnly);
    const platform::Field *column = binder ? binder->field() : nullptr;
    // The edit may show the column in its stored or its display form, so a match with either means
    // nothing new was typed.
    if (column && (edit->text() == column->AsString() || edit->text() == column->DisplayText()))
        return {};
    // The field's own rule comes before the column's general number check, which serves bound
    // edits without a rule.
    if (figureRuleOf(edit))
        return typedFigureError(edit);
    if (column && column->isNumeric())
        return platform::namingField(column->textError(edit->text()), platform::controlCaption(edit));
    return {};
}

bool refusedByBinder(const QWidget *field)
{
    const auto *binder = field ? field->findChild<platform::EditBinder *>(QString(), Qt::FindDirectChildrenOnly)
                               : nullptr;
    // Outside Edit and Insert the answer is false, and the exit step in app/fieldsteps.cpp then
    // shows the warning itself.
    return binder && binder->field() && binder->query()
           && (binder->query()->State() == platform::DatasetState::Edit
               || binder->query()->State() == platform::DatasetState::Insert);
}

double typedFigure(const QLineEdit *edit)
{
    return platform::readTypedNumber(edit->text(), requiredRule(edit));
}

platform::Money typedMoney(const QLineEdit *edit)
{
    return platform::Money::fromDouble(typedFigure(edit));
}

qint64 typedWhole(const QLineEdit *edit)
{
    // Checked before reading, because llround would quietly turn a 2.5 into 3. It is a programming
    // error, hence logic_error and not a message to the user.
    if (requiredRule(edit).decimals != 0)
        throw std::logic_error("typedWhole: the field keeps decimals");
    // A count typed with no decimals: not a money figure.
    return std::llround(typedFigure(edit));
}

std::optional<qint64> typedWholeOrTell(QLineEdit *edit)
{
    // The text is judged first so that a bad entry gives a message instead of an exception; a rule
    // with decimals still throws from typedWhole.
    if (const QString refused = typedFigureError(edit); !refused.isEmpty()) {
        platform::Warn(edit->window(), refused, platform::titles::Atencao);
        edit->setFocus();
        return std::nullopt;
    }
    return typedWhole(edit);
}

void setTextIfChanged(QLineEdit *edit, const QString &text, bool evenWhileTyped)
{
    // Without `evenWhileTyped` focus plays no part: a different text replaces even what is being
    // typed. With it, a focused field is set even to an equal text, which moves the caret to the
    // end.
    if ((evenWhileTyped && edit->hasFocus()) || edit->text() != text)
        edit->setText(text);
}
