// What a clerk does once a press of the two-desk walk was refused because
// another desk changed what the window shows: the way the refusal's words
// name is taken, the press is made again, and the window is left. The window
// must offer the way its words name, show nothing as stored that its table
// never held once nothing is being edited, and let the clerk out.

#pragma once

#include "tests/screens/walk_typing.h"
#include "tests/support/testsupport.h"

#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "platform/data/queryvalues.h"
#include "platform/data/statement.h"
#include "platform/wayout.h"

#include <QAbstractButton>
#include <QHash>
#include <QPointer>
#include <QRegularExpression>

namespace walk {

using namespace Qt::StringLiterals;

// The button a refusal's words send the clerk to, by the caption a person
// reads on it ("Cancele para ver…" names "Cancelar"); empty when they name
// none, the press itself being the way on ("A tela já mostra…").
inline QString wayNamed(const QStringList &told)
{
    static const QList<std::pair<QString, QString>> verbs{{u"Cancele"_s, u"Cancelar"_s},
                                                          {u"Saia"_s, u"Sair"_s},
                                                          {u"Feche"_s, u"Fechar"_s},
                                                          {u"Salve"_s, u"Salvar"_s},
                                                          {u"Grave"_s, u"Gravar"_s}};
    for (const QString &text : told) {
        for (const auto &[verb, caption] : verbs) {
            const QRegularExpression named(u"(^|[.;:!?]\\s+)"_s + verb + u"\\b"_s);
            if (named.match(text).hasMatch())
                return caption;
        }
    }
    return {};
}

// What the window shows of the rows it is not editing that their table
// holds neither now nor held before the press (`copy`, the database as the
// walk left it): a choice the window kept showing after its write was
// refused. A list read before another desk's change shows what was stored
// then, which is no fault.
inline QStringList shownNotStored(QWidget *window, const QString &copy)
{
    QHash<platform::Query *, QList<platform::FieldBinder *>> bound;
    for (platform::FieldBinder *binder : window->findChildren<platform::FieldBinder *>()) {
        auto *control = qobject_cast<QWidget *>(binder->parent());
        platform::Query *q = binder->query();
        platform::Field *f = binder->field();
        if (!control || control->window() != window || !control->isVisible() || !q || !f || !q->Active()
            || q->Editing() || q->IsEmpty() || q->updateTable().isEmpty() || q->keyField().isEmpty()
            || !q->columnOf(*f) || platform::isKeptColumn(q->updateTable(), f->fieldName()))
            continue;
        bound[q] << binder;
    }
    QStringList found;
    for (auto it = bound.cbegin(); it != bound.cend(); ++it) {
        platform::Query *q = it.key();
        const platform::Field *key = q->FindField(q->keyField());
        if (!key || key->IsNull())
            continue;
        const QString table = platform::datasetvalues::quoteIdentifier(q->updateTable());
        const QString where =
            u" where %1 = :chave"_s.arg(platform::datasetvalues::quoteIdentifier(q->keyField()));
        const auto now = platform::sql::rows(u"select * from "_s + table + where, {{"chave", key->value()}});
        const auto before = platform::sql::rows(
            u"select * from `%1`.%2"_s.arg(copy, table) + where, {{"chave", key->value()}});
        if (now->IsEmpty())
            continue;
        for (const platform::FieldBinder *binder : it.value()) {
            const platform::Field *f = binder->field();
            const QString column = q->columnOf(*f)->name;
            const QString shown = f->DisplayText();
            const platform::Field *stored = now->FindField(column);
            const platform::Field *was = before->IsEmpty() ? nullptr : before->FindField(column);
            if (!stored || shown == f->displayTextOf(stored->value())
                || (was && shown == f->displayTextOf(was->value())))
                continue;
            found << u"%1 %2 \"%3\" (gravado \"%4\")"_s.arg(q->objectName(), column, shown,
                                                            f->displayTextOf(stored->value()));
        }
    }
    return found;
}

// Leaves the window as its close box does: "Sair", else "Cancelar" and then
// "Sair"; a window being changed whose ways out are off meanwhile (an order
// reopened for change, left only once saved) is saved first, as the clerk
// saves it. Its questions are answered as the walk answers them. False when
// it is still open.
inline bool leaveWindow(QWidget *at)
{
    const QPointer<QWidget> window(at);
    const auto open = [&] { return window && window->isVisible(); };
    const auto press = [&](QAbstractButton *b) {
        if (!b || !open())
            return false;
        (void)QTest::qWaitForWindowActive(window);
        QTest::mouseClick(b, Qt::LeftButton);
        tests::dialogs().take();
        return true;
    };
    for (int attempt = 0; attempt < 2 && open(); ++attempt) {
        if (press(captioned(window, {u"Sair"_s})))
            continue;
        if (press(captioned(window, {u"Cancelar"_s}))) {
            if (open())
                press(captioned(window, {u"Sair"_s}));
            continue;
        }
        for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
            if (b->window() == window && b->isVisible() && b->isEnabled()
                && savesTyping(platform::plainCaption(b->text()))) {
                press(b);
                break;
            }
        }
    }
    return !open();
}

} // namespace walk
