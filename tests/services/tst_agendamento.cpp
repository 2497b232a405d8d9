/*
 * Drives the appointment window through its slots, buttons, mouse and keyboard, then compares what
 * the database, the widgets and the message boxes show with fixed expectations. The tables are
 * refilled before each test and each data row, so a test can rely on four known appointments and a
 * clock standing at 16/03/2026, 10:30. The helpers read the list through the window's own query
 * and read a stored appointment as one line of text. Answers to message boxes are queued before
 * the action that opens them, and the texts are taken afterwards.
 */
#include "tests/support/paper.h"
#include "tests/support/seed.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "app/refreshingcombo.h"
#include "platform/radiogroup.h"
#include "services/scheduling/tfrmagendamento.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QContextMenuEvent>
#include <QTabBar>
#include <QTabWidget>

using platform::Button;
using namespace Qt::StringLiterals;

namespace {

// Today is 16/03/2026, 10:30.
void seed()
{
    // Every test counts on these codes and on 4 being the highest appointment code, so rows left
    // by an earlier test have to go first. The login set below is the name the printed list
    // carries in "por MARIA".
    tests::truncate({u"cadagenda"_s, u"cadcliente"_s, u"cadfunc"_s});
    CurrentLogin = u"MARIA"_s;
    // Customer 10 has the notes and the phone that the form and the paper show. Customer 11 has
    // neither, which covers the empty cases, such as a "Fones:" with nothing after it on paper.
    tests::exec(u"insert into cadcliente (codcli, cliente, fantasia, endereco, bairro, cidade, uf, tel1, obs) "
                u"values (10, 'JOSE DAS COUVES', 'ZE', 'RUA A, 1', 'CENTRO', 'SOBRAL', 'CE', '8899', 'PREFERE MANHA'), "
                u"(11, 'MARIA PEREIRA', null, 'RUA B, 2', 'JUNCO', 'SOBRAL', 'CE', null, null)"_s);
    tests::exec(u"insert into cadfunc (codfunc, nome) values (3, 'CARLOS TECNICO'), (4, 'ANA TECNICA')"_s);
    // Two open appointments for today, stored against the order of their hours so that sorting
    // shows: 14:00 is code 1 and 09:00 is code 2. Code 3 is open but from yesterday, and code 4
    // lies ahead and is already done. Changing a day, hour or status here changes the expected
    // lists, colours and paper in several tests.
    tests::exec(u"insert into cadagenda (codagenda, codcli, CodFunc, dtagendamento, dtservico, hrservico, "
                u"servico, status) values "
                u"(1, 10, 3, '2026-03-10', '2026-03-16', '14:00', 'LIMPEZA DE JOIAS', 'A'), "
                u"(2, 11, 4, '2026-03-10', '2026-03-16', '09:00', 'AJUSTE DE ANEL', 'A'), "
                u"(3, 10, 3, '2026-03-10', '2026-03-15', '08:00', 'SOLDA DE CORRENTE', 'A'), "
                u"(4, 11, 3, '2026-03-10', '2026-03-20', '10:00', 'BANHO DE OURO', 'C')"_s);
}

// Gives the stored appointment as text, read straight from the table and not from the window, so a
// value that only reached the screen does not pass. The parts are customer, employee, day booked,
// day and hour of service, service, status, and day and hour it was closed.
QString appointment(qint64 codagenda)
{
    // concat_ws skips nulls together with their separator, so the columns often null get a dash to
    // hold their place. The service has no such dash: an appointment saved without one gives a
    // text one part shorter, with the status right after the hour.
    return tests::scalar(u"select concat_ws('|', codcli, ifnull(CodFunc, '-'), dtagendamento, dtservico, "
                         u"hrservico, servico, status, ifnull(dtrealizacao, '-'), ifnull(hrrealizacao, '-')) "
                         u"from cadagenda where codagenda = ?"_s,
                         {codagenda})
        .toString();
}

// The codes in the order the list shows them, which is how the tests check both filter and
// sorting. The walk moves the window's own query and leaves it past the last row, so a test that
// then needs a current row must Locate it or click it.
QStringList codes(const TfrmAgendamento &w)
{
    QStringList found;
    for (w.qryServicos->First(); !w.qryServicos->Eof(); w.qryServicos->Next())
        found << w.qryServicos->FieldByName(u"codagenda"_s).AsString();
    return found;
}

// What a person does with the mouse: a page's tab, a list row.
void clickTab(TfrmAgendamento &w, int index)
{
    QTabBar *tabs = w.PageControl1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
}

// Finds the row by its place in the query, which holds as long as the grid shows the query's rows
// in the same order. A code not listed gives row -1 and an invalid index, so the list must already
// be showing it.
QPoint rowCentre(TfrmAgendamento &w, qint64 codagenda)
{
    const int row = codes(w).indexOf(QString::number(codagenda));
    return w.DBGrid1->visualRect(w.DBGrid1->model()->index(row, 0)).center();
}

// The centre is worked out before the click is sent, so the walk through the query is over by the
// time the click chooses the row.
void clickRow(TfrmAgendamento &w, qint64 codagenda)
{
    QTest::mouseClick(w.DBGrid1->viewport(), Qt::LeftButton, {}, rowCentre(w, codagenda));
}

// QTest's right click sends only the button events, not the context menu event the platform would
// add, so that event is built and sent here. sendEvent returns after it has been handled, which
// lets the event live on the stack.
void rightClick(QWidget *page)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), page->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(page, &event);
}

// After the seeding this is 4, so a 4 after an attempt to save means no new appointment was
// written.
qint64 lastBooked()
{
    return tests::scalar(u"select max(codagenda) from cadagenda"_s).toLongLong();
}

} // namespace

// QtTest runs the private slots in the order declared. A slot ending in _data is not a test
// itself: it fills the table of rows for the slot of the same name, which then runs once per row,
// with init() before each run.
class tst_Agendamento : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void opensOnTodaysAppointments();
    void bookMoveAndClose();
    void secondBookingOfTheSameHourIsKept();
    void closeBoxKeepsTheTyping();
    void typingIsSavedOnGoingToAnotherRow_data();
    void typingIsSavedOnGoingToAnotherRow();
    void typingThatCannotBeSavedStaysOnItsRow();
    void hourReadAsItsMaskLaysIt_data();
    void hourReadAsItsMaskLaysIt();
    void hourTypedShortIsRefused_data();
    void hourTypedShortIsRefused();
    void dayTypedInEveryShortForm_data();
    void dayTypedInEveryShortForm();
    void listsReadAgain();
    void listFilters();
    void rowColours();
    void printedList();
    void printedListAtFullWidth();
    void printedListLarguraCheia();
};

// Hides the base class's init(), so that one has to be called by name, and before the tables are
// filled.
void tst_Agendamento::init()
{
    TestCase::init();
    seed();
}

// The window is never shown here: its state right after construction is what counts. The list
// comes out as 2, 1 because it goes by hour, 09:00 before 14:00, and yesterday's open appointment
// 3 is not among today's.
void tst_Agendamento::opensOnTodaysAppointments()
{
    TfrmAgendamento w;
    QCOMPARE(w.PageControl1->currentIndex(), 0);
    QCOMPARE(w.lblDataLonga->text(), u"segunda-feira, 16 de março de 2026"_s);
    QCOMPARE(w.lblQuantidade->text(), u"temos:\n\n2 compromissos\nagendados"_s);
    QCOMPARE(codes(w), (QStringList{u"2"_s, u"1"_s}));
    QCOMPARE(enabledButtons(&w, {u"btnNovo"_s, u"btnAlterar"_s, u"btnSalvar"_s, u"btnCancelar"_s,
                                 u"btnSair"_s}),
             (QStringList{u"btnNovo"_s, u"btnSair"_s}));
    // Choosing a day by code does not stand for the double click, so the slot is called as well.
    // The day's list takes appointments of any status: the only one on the 20th is already done.
    w.MonthCalendar1->setSelectedDate(QDate(2026, 3, 20));
    w.MonthCalendar1DblClick();
    QCOMPARE(w.PageControl1->currentIndex(), 1);
    QCOMPARE(w.lblData->text(), u"20/03/2026"_s);
    QCOMPARE(codes(w), QStringList{u"4"_s});
}

// "Sair" is disabled while an appointment is typed so that the typing is
// kept: the close box neither drops it nor closes the window; "Salvar" then
// writes it.
void tst_Agendamento::closeBoxKeepsTheTyping()
{
    TfrmAgendamento w;
    w.show();
    // The count is taken before typing, so that the check after "Salvar" shows exactly one new row
    // and none written by the refused close.
    const int before = tests::scalar(u"select count(*) from cadagenda"_s).toInt();
    w.btnNovo->click();
    type(w.edtCodCli, u"10"_s);
    // Changing the text does not amount to leaving the field, so the exit handler, which looks the
    // customer up, is called by hand.
    w.edtCodCliExit();
    w.edtServico->setPlainText(u"CONSERTO DE FECHO"_s);
    // The box is answered in advance, because the close below does not return until the box has
    // been dealt with.
    tests::dialogs().answer(platform::Button::Ok);
    closeByWindowManager(&w);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Salve ou cancele o agendamento antes de sair."_s});
    QVERIFY(w.isVisible());
    QVERIFY(w.btnSalvar->isEnabled());
    QCOMPARE(w.edtServico->toPlainText(), u"CONSERTO DE FECHO"_s);
    w.btnSalvar->click();
    QCOMPARE(tests::scalar(u"select count(*) from cadagenda"_s).toInt(), before + 1);
    // Nothing typed: the close box leaves.
    closeByWindowManager(&w);
    QVERIFY(!w.isVisible());
}

// Follows one appointment through booking, moving and mending, then takes appointment 1 through
// discarding, reopening and confirming. Each step starts from the state the one before it left, so
// the order cannot be changed freely.
void tst_Agendamento::bookMoveAndClose()
{
    TfrmAgendamento w;
    w.btnNovo->click();
    QCOMPARE(w.PageControl1->currentIndex(), 2);
    QCOMPARE(enabledButtons(&w, {u"btnNovo"_s, u"btnSalvar"_s, u"btnCancelar"_s, u"btnSair"_s}),
             (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));
    // A new appointment proposes today and the present hour. The hour is left untouched here,
    // which is why 10:30:00 turns up in the saved row.
    QCOMPARE(w.edtDtServico->text(), u"16/03/2026"_s);
    type(w.edtCodCli, u"10"_s);
    w.edtCodCliExit();
    QCOMPARE(w.lblCliente->text(), u"JOSE DAS COUVES"_s);
    QCOMPARE(w.memObs->toPlainText(), u"PREFERE MANHA"_s);
    type(w.edtCodFunc, u"4"_s);
    w.edtCodFuncExit();
    QCOMPARE(w.lblFuncionario->text(), u"ANA TECNICA"_s);
    w.edtServico->setPlainText(u"CONSERTO DE FECHO"_s);
    w.btnSalvar->click();
    const qint64 booked = tests::scalar(u"select max(codagenda) from cadagenda"_s).toLongLong();
    QCOMPARE(appointment(booked), u"10|4|2026-03-16|2026-03-16|10:30:00|CONSERTO DE FECHO|A|-|-"_s);
    // The new appointment falls between the other two, its 10:30 lying between 09:00 and 14:00.
    // The list has therefore been read again after saving, not just added to at its end.
    QCOMPARE(codes(w), (QStringList{u"2"_s, QString::number(booked), u"1"_s}));

    // Moved to another day and hour.
    QVERIFY(w.qryServicos->Locate(u"codagenda"_s, booked));
    // The double click opens the query's current row, and codes() has just run to the end of the
    // query, hence the Locate before it.
    w.DBGrid1DblClick();
    QVERIFY(w.btnAlterar->isEnabled());
    w.btnAlterar->click();
    type(w.edtDtServico, u"18/03/2026"_s);
    w.edtDtServicoExit();
    type(w.edtHsServico, u"15:45"_s);
    w.btnSalvar->click();
    // Only the day and the hour of service have moved. The third part, the day the booking was
    // made, must stay as first written.
    QCOMPARE(appointment(booked), u"10|4|2026-03-16|2026-03-18|15:45:00|CONSERTO DE FECHO|A|-|-"_s);

    // A past day is offered to be mended.
    QVERIFY(!w.btnAlterar->isEnabled());
    w.MonthCalendar1->setSelectedDate(QDate(2026, 3, 18));
    // The list holds just the calendar's day, so the calendar has to go to the 18th before the
    // moved appointment can be located.
    w.MonthCalendar1Click();
    QVERIFY(w.qryServicos->Locate(u"codagenda"_s, booked));
    w.DBGrid1DblClick();
    w.btnAlterar->click();
    type(w.edtDtServico, u"10/03/2026"_s);
    // Yes to mending puts today in place of the typed day: 10/03/2026 goes in and 2026-03-16 is
    // what gets saved. The hour keeps its 15:45.
    tests::dialogs().answer(Button::Yes);
    w.edtDtServicoExit();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Você digitou uma data inferior à data atual. Deseja consertar agora?"_s});
    w.btnSalvar->click();
    QCOMPARE(appointment(booked), u"10|4|2026-03-16|2026-03-16|15:45:00|CONSERTO DE FECHO|A|-|-"_s);

    // Discarded, reopened, confirmed.
    w.MonthCalendar1->setSelectedDate(QDate(2026, 3, 16));
    // Back to the day of appointment 1, which the list of the 18th does not hold. The pop-up's
    // actions below work on the row located next.
    w.MonthCalendar1Click();
    QVERIFY(w.qryServicos->Locate(u"codagenda"_s, 1));
    tests::dialogs().answer(Button::Yes);
    w.Descartar1->trigger();
    const auto boxes = tests::dialogs().take();
    QCOMPARE(boxes[0].text, u"Tem certeza de que quer descartar esse agendamento?"_s);
    QCOMPARE(boxes[0].title, u"Pergunta."_s);
    // Discarding writes status D together with the day and hour it was done, here the test's fixed
    // clock. The day and hour of the service are left alone.
    QCOMPARE(appointment(1), u"10|3|2026-03-10|2026-03-16|14:00:00|LIMPEZA DE JOIAS|D|2026-03-16|10:30:00"_s);
    w.DBGrid1MouseActivate();
    QCOMPARE(w.lblStatus->text(), u"Este agendamento foi descartado no dia 16/03/2026 às 10:30:00"_s);
    tests::dialogs().answer(Button::Yes);
    w.Reabrir1->trigger();
    // Reopening has to clear both closing columns as well as set the status back to A, or the row
    // would still tell of a discard.
    QCOMPARE(appointment(1), u"10|3|2026-03-10|2026-03-16|14:00:00|LIMPEZA DE JOIAS|A|-|-"_s);
    // No must leave the row exactly as it was. The same action is then answered Yes, so the two
    // results differ by the answer alone.
    tests::dialogs().answer(Button::No);
    w.Confirmar1->trigger();
    QCOMPARE(appointment(1), u"10|3|2026-03-10|2026-03-16|14:00:00|LIMPEZA DE JOIAS|A|-|-"_s);
    tests::dialogs().answer(Button::Yes);
    w.Confirmar1->trigger();
    QCOMPARE(appointment(1), u"10|3|2026-03-10|2026-03-16|14:00:00|LIMPEZA DE JOIAS|C|2026-03-16|10:30:00"_s);
    // Takes the boxes opened since the discard, whose texts this test does not compare.
    tests::dialogs().take();
}

// CARLOS already has an open appointment today at 14:00: a second one at that
// hour is saved as typed, as any other.
// "Dt. Serviço:" reads a typed day as every date field does: the digits
// alone, as the goods receipt's date fields take them, and the short forms.
void tst_Agendamento::dayTypedInEveryShortForm_data()
{
    // All the days lie after 16/03/2026, so the question about a past day does not come up. The
    // last row also fixes the order of the parts: 1/4/2026 is the first of April, not the fourth
    // of January.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("so_digitos") << u"17122026"_s << u"2026-12-17"_s;
    QTest::newRow("so_digitos_ano_curto") << u"171226"_s << u"2026-12-17"_s;
    QTest::newRow("sem_zeros") << u"1/4/2026"_s << u"2026-04-01"_s;
}

void tst_Agendamento::dayTypedInEveryShortForm()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    TfrmAgendamento w;
    w.show();
    // Focus moves only in an active window, and the field is read as it loses focus. Real clicks
    // and a real Tab are used for the same reason, with no exit handler called by hand.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::mouseClick(w.btnNovo, Qt::LeftButton);
    type(w.edtCodCli, u"10"_s);
    QTest::mouseClick(w.edtDtServico, Qt::LeftButton);
    type(w.edtDtServico, typed);
    pressTab(&w);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
    QCOMPARE(tests::scalar(u"select dtservico from cadagenda where codagenda = (select max(codagenda) from cadagenda)"_s)
                 .toDate()
                 .toString(Qt::ISODate),
             stored);
}

// Appointment 1 already has employee 3 at 14:00 on this day. The absence of any box is checked as
// well as the saved row, since a warning would also break the rule that such a booking is like any
// other.
void tst_Agendamento::secondBookingOfTheSameHourIsKept()
{
    TfrmAgendamento w;
    w.btnNovo->click();
    type(w.edtCodCli, u"11"_s);
    // No exit handler is called in this test, so saving must pick up the codes and the hour from
    // the fields by itself.
    type(w.edtCodFunc, u"3"_s);
    type(w.edtHsServico, u"14:00"_s);
    w.edtServico->setPlainText(u"POLIMENTO"_s);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{});
    QCOMPARE(appointment(lastBooked()), u"11|3|2026-03-16|2026-03-16|14:00:00|POLIMENTO|A|-|-"_s);
    QVERIFY(!w.btnSalvar->isEnabled());
}

// An appointment being typed (new, or one opened and changed) and then
// another one of the list opened or acted on by the pop-up: the typed one is
// saved as "Salvar" saves it, and the window browses again.
void tst_Agendamento::typingIsSavedOnGoingToAnotherRow_data()
{
    QTest::addColumn<bool>("changing"); // appointment 2 changed, else a new one
    // For the pop-up this text is also the object name of the action to trigger, so it must match
    // the window's spelling. The other two ways are plain labels the test compares with.
    QTest::addColumn<QString>("way");
    // Empty for the ways that only open the row. The test goes by this to decide whether to queue
    // an answer and whether the details page should be showing at the end.
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("first"); // appointment 1 afterwards
    // Two kinds of typing times five ways of leaving give ten rows.
    for (const bool changing : {false, true}) {
        const char *typed = changing ? "alterado" : "novo";
        QTest::addRow("%s, duplo clique", typed)
            << changing << u"duplo clique"_s << QString()
            << u"10|3|2026-03-10|2026-03-16|14:00:00|LIMPEZA DE JOIAS|A|-|-"_s;
        QTest::addRow("%s, Enter", typed) << changing << u"Enter"_s << QString()
                                          << u"10|3|2026-03-10|2026-03-16|14:00:00|LIMPEZA DE JOIAS|A|-|-"_s;
        QTest::addRow("%s, Confirmar", typed)
            << changing << u"Confirmar1"_s << u"Tem certeza de que quer confirmar a visita desse cliente?"_s
            << u"10|3|2026-03-10|2026-03-16|14:00:00|LIMPEZA DE JOIAS|C|2026-03-16|10:30:00"_s;
        QTest::addRow("%s, Descartar", typed)
            << changing << u"Descartar1"_s << u"Tem certeza de que quer descartar esse agendamento?"_s
            << u"10|3|2026-03-10|2026-03-16|14:00:00|LIMPEZA DE JOIAS|D|2026-03-16|10:30:00"_s;
        QTest::addRow("%s, Reabrir", typed)
            << changing << u"Reabrir1"_s << u"Tem certeza de que quer reabrir a visita desse cliente?"_s
            << u"10|3|2026-03-10|2026-03-16|14:00:00|LIMPEZA DE JOIAS|A|-|-"_s;
    }
}

void tst_Agendamento::typingIsSavedOnGoingToAnotherRow()
{
    QFETCH(bool, changing);
    QFETCH(QString, way);
    QFETCH(QString, question);
    QFETCH(QString, first);
    // Reopening needs a closed appointment. Without this update the row would start out the same
    // as its expected result and the check would prove nothing.
    if (way == u"Reabrir1")
        tests::exec(u"update cadagenda set status = 'D', dtrealizacao = '2026-03-15', hrrealizacao = '09:00' "
                    u"where codagenda = 1"_s);
    TfrmAgendamento w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    clickTab(w, 1);
    if (changing) {
        clickRow(w, 2);
        QTest::keyClick(w.DBGrid1, Qt::Key_Return);
        QCOMPARE(w.PageControl1->currentIndex(), 2);
        w.btnAlterar->click();
    } else {
        w.btnNovo->click();
        QTest::keyClicks(w.edtCodCli, u"10"_s);
        QTest::keyClick(w.edtCodCli, Qt::Key_Tab);
    }
    w.edtServico->setFocus();
    // In the changed appointment the old service is selected so that the keys replace it.
    // Otherwise the new text would be joined to "AJUSTE DE ANEL".
    w.edtServico->selectAll();
    QTest::keyClicks(w.edtServico, u"TROCA DE FECHO"_s);
    QVERIFY(w.btnSalvar->isEnabled());

    clickTab(w, 1);
    clickRow(w, 1);
    // An answer is queued only where a question is due. Saving the typed appointment on the way
    // must not open a box of its own.
    if (!question.isEmpty())
        tests::dialogs().answer(Button::Yes);
    if (way == u"duplo clique")
        QTest::mouseDClick(w.DBGrid1->viewport(), Qt::LeftButton, {}, rowCentre(w, 1));
    else if (way == u"Enter")
        QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    else
        child<QAction>(&w, way.toLatin1().constData())->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), question.isEmpty() ? QStringList{} : QStringList{question});

    // Appointment 2 keeps its employee, its booking day and its 09:00, with only the service
    // changed. A new one gets today, the proposed 10:30 and no employee.
    const qint64 typed = changing ? 2 : lastBooked();
    QCOMPARE(appointment(typed), changing ? u"11|4|2026-03-10|2026-03-16|09:00:00|TROCA DE FECHO|A|-|-"_s
                                          : u"10|-|2026-03-16|2026-03-16|10:30:00|TROCA DE FECHO|A|-|-"_s);
    // Guards against saving twice and against a change being written as a new row: still 4 when
    // changing, 5 when booking.
    QCOMPARE(tests::scalar(u"select count(*) from cadagenda"_s).toInt(), changing ? 4 : 5);
    QCOMPARE(appointment(1), first);
    // Browsing again, the saved appointment in the list, on the one chosen.
    QCOMPARE(enabledButtons(&w, {u"btnNovo"_s, u"btnSalvar"_s, u"btnCancelar"_s, u"btnSair"_s}),
             (QStringList{u"btnNovo"_s, u"btnSair"_s}));
    QVERIFY(!w.edtServico->isEnabled());
    QVERIFY(!w.tblAgenda->Editing());
    QVERIFY(codes(w).contains(QString::number(typed)));
    // Saving reads the list again, which could leave the window on the row just saved. It has to
    // end on appointment 1, the one chosen.
    QCOMPARE(w.tblAgenda->FieldByName(u"codagenda"_s).AsInteger(), 1);
    if (question.isEmpty()) {
        QCOMPARE(w.PageControl1->currentIndex(), 2);
        QCOMPARE(w.edtServico->toPlainText(), u"LIMPEZA DE JOIAS"_s);
        QVERIFY(w.btnAlterar->isEnabled());
    }
}

// An hour that is no hour keeps the new appointment from being saved: the
// window stays on it, with what was typed, and says why.
void tst_Agendamento::typingThatCannotBeSavedStaysOnItsRow()
{
    TfrmAgendamento w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.btnNovo->click();
    QTest::keyClicks(w.edtCodCli, u"10"_s);
    w.edtServico->setFocus();
    QTest::keyClicks(w.edtServico, u"TROCA DE FECHO"_s);
    // The text is put in the hour field while the service is the field being filled in, so here
    // the refusal is looked for on trying to save, not on leaving the hour.
    type(w.edtHsServico, u"25:70"_s);
    clickTab(w, 1);
    clickRow(w, 1);
    // Queued just before Enter, because it is opening the other row, not clicking it, that tries
    // to save the typed one.
    tests::dialogs().answer(Button::Ok);
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"'25:70' não é uma hora válida: digite a hora como hh:mm."_s});
    QCOMPARE(tests::scalar(u"select count(*) from cadagenda"_s).toInt(), 4);
    // Still inserting: the failed save neither dropped the new row nor moved the table to
    // appointment 1.
    QCOMPARE(w.tblAgenda->State(), platform::DatasetState::Insert);
    QCOMPARE(w.edtServico->toPlainText(), u"TROCA DE FECHO"_s);
    QVERIFY(w.btnSalvar->isEnabled());
}

void tst_Agendamento::hourReadAsItsMaskLaysIt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hour"); // empty: no hour
    // These texts go straight to the reading function, without the field's mask. That is why
    // "1530" is no hour here, though typing the same digits in the field gives 15:30.
    QTest::newRow("hh:mm") << u"15:30"_s << u"15:30:00"_s;
    QTest::newRow("h:mm, a primeira casa em branco") << u" 9:30"_s << u"09:30:00"_s;
    QTest::newRow("como o campo mostra uma hora gravada") << u"09:30:00"_s << u"09:30:00"_s;
    // Midnight must be told apart from no hour at all, which is why the function returns an
    // optional and not a bare time.
    QTest::newRow("meia-noite") << u"00:00"_s << u"00:00:00"_s;
    QTest::newRow("só a hora") << u"9"_s << QString();
    QTest::newRow("sem os dois pontos") << u"1530"_s << QString();
    QTest::newRow("hora 25") << u"25:00"_s << QString();
    QTest::newRow("minuto 60") << u"12:60"_s << QString();
    QTest::newRow("letras") << u"ab:cd"_s << QString();
}

void tst_Agendamento::hourReadAsItsMaskLaysIt()
{
    QFETCH(QString, text);
    QFETCH(QString, hour);
    const std::optional<QTime> read = scheduling::typedHour(text);
    // No hour is turned into an empty text, to match the empty column of the refused rows.
    QCOMPARE(read ? read->toString(u"HH:mm:ss"_s) : QString(), hour);
}

// The hour field takes hh:mm as its mask lays out the digits typed: "1530"
// is 15:30, "930" 9:30; a figure that is no hour ("9", "2560") is refused as
// the field is left, stays there with the focus to be mended, and keeps the
// appointment from being saved: the server would read "9" as nine seconds.
void tst_Agendamento::hourTypedShortIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");   // after leaving the field
    QTest::addColumn<QString>("refused"); // the text the box quotes, if any
    QTest::addColumn<QString>("mend");    // the keys that mend it
    QTest::addColumn<QString>("mended");  // the hour then saved
    QTest::newRow("1530") << u"1530"_s << u"15:30"_s << QString() << QString() << QString();
    QTest::newRow("930") << u"930"_s << u"09:30"_s << QString() << QString() << QString();
    // Mending goes on after the digit left in the field: 9 followed by 30 makes 930, which is
    // 09:30. In the next row the field is full at 25:60, so 1530 replaces it.
    QTest::newRow("9") << u"9"_s << u"9"_s << u"9"_s << u"30"_s << u"09:30:00"_s;
    QTest::newRow("2560") << u"2560"_s << u"25:60"_s << u"25:60"_s << u"1530"_s << u"15:30:00"_s;
}

void tst_Agendamento::hourTypedShortIsRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, refused);
    QFETCH(QString, mend);
    QFETCH(QString, mended);
    TfrmAgendamento w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.btnNovo->click();
    type(w.edtCodCli, u"10"_s);
    w.edtHsServico->setFocus();
    type(w.edtHsServico, typed);
    // Built for every row but compared only where a refusal is expected. The box quotes the text
    // as the mask laid it out, 25:60 for the typed 2560.
    const QString message = u"'%1' não é uma hora válida: digite a hora como hh:mm."_s.arg(refused);
    if (!refused.isEmpty())
        tests::dialogs().answer(Button::Ok);
    QTest::keyClick(w.edtHsServico, Qt::Key_Tab);
    QCOMPARE(tests::dialogs().takeTexts(), refused.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(w.edtHsServico->text(), shown);
    if (refused.isEmpty()) {
        w.btnSalvar->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
        // No service was typed, so it is null and drops out of the text: the status follows the
        // hour directly. The field shows hh:mm and the column adds the seconds, 15:30 becoming
        // 15:30:00.
        QCOMPARE(appointment(lastBooked()),
                 u"10|-|2026-03-16|2026-03-16|%1:00|A|-|-"_s.arg(shown));
        return;
    }
    // The text refused stays to be mended; the row keeps the proposed hour.
    QCOMPARE(QApplication::focusWidget(), w.edtHsServico);
    // The refused text stays in the field only. Had it reached the row, "9" would have taken the
    // place of the proposed 10:30.
    QCOMPARE(w.tblAgenda->FieldByName(u"hrservico"_s).value().toTime(), QTime(10, 30));
    // Saving checks the hour once more, so the box opens a second time and needs an answer of its
    // own.
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{message});
    QCOMPARE(lastBooked(), 4);
    QVERIFY(w.btnSalvar->isEnabled());
    // Mended by the keys that follow: an hour half typed goes on after its
    // digits, a full one is typed over.
    QCOMPARE(QApplication::focusWidget(), w.edtHsServico);
    // Lets whatever the refusal left waiting in the event loop run before the mending keys arrive,
    // as it would for a person typing.
    QCoreApplication::processEvents();
    QTest::keyClicks(w.edtHsServico, mend);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(appointment(lastBooked()), u"10|-|2026-03-16|2026-03-16|%1|A|-|-"_s.arg(mended));
}

// What another workstation changed after the window opened: an employee
// shows when the list is dropped down, an appointment at a right click on
// the list's page, a customer's data when the details are shown.
void tst_Agendamento::listsReadAgain()
{
    TfrmAgendamento w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    clickTab(w, 1);
    clickRow(w, 1);
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    QCOMPARE(w.lblCliente->text(), u"JOSE DAS COUVES"_s);
    // These three changes go straight to the tables, so the open window can learn of them only by
    // reading again. Each one is then looked for at its own moment.
    tests::exec(u"insert into cadfunc (codfunc, nome) values (5, 'BETO AUXILIAR')"_s);
    tests::exec(u"insert into cadagenda (codagenda, codcli, dtagendamento, dtservico, hrservico, servico, status) "
                u"values (9, 11, '2026-03-16', '2026-03-16', '16:00', 'POLIMENTO', 'A')"_s);
    tests::exec(u"update cadcliente set cliente = 'JOSE DAS COUVES FILHO' where codcli = 10"_s);

    w.CheckBox1->click();
    QVERIFY(chooseItem(w.DBLookupComboBox1, u"BETO AUXILIAR"_s));
    clickTab(w, 1);
    // Going back to the page does not read the list again: appointment 9 is still absent. Choosing
    // BETO has not narrowed the list either, as neither of these appointments is his.
    QCOMPARE(codes(w), (QStringList{u"2"_s, u"1"_s}));
    rightClick(w.PageControl1->widget(1));
    // The right click reads the day again, and 9 comes last with its 16:00. It has no employee, so
    // the responsible chosen is still not filtering the list.
    QCOMPARE(codes(w), (QStringList{u"2"_s, u"1"_s, u"9"_s}));
    clickTab(w, 2);
    QCOMPARE(w.lblCliente->text(), u"JOSE DAS COUVES FILHO"_s);
    // A second change, made while the details are already showing, so the new name can only come
    // from the right click that follows.
    tests::exec(u"update cadcliente set cliente = 'JOSE DAS COUVES NETO' where codcli = 10"_s);
    rightClick(w.PageControl1->widget(2));
    QCOMPARE(w.lblCliente->text(), u"JOSE DAS COUVES NETO"_s);
}

void tst_Agendamento::listFilters()
{
    TfrmAgendamento w;
    type(w.Edit1, u"MARIA"_s); // no filter chosen yet: the list stays
    QCOMPARE(codes(w), (QStringList{u"2"_s, u"1"_s}));
    w.RadioGroup1->setItemIndex(0);
    // Setting the index by code is followed by the slot, which sets the prompt above the text
    // field to suit the chosen filter.
    w.RadioGroup1Click();
    QCOMPARE(w.lblFiltro->text(), u"Digite o nome do cliente que deseja:"_s);
    type(w.Edit1, u"MARIA"_s);
    QCOMPARE(codes(w), (QStringList{u"2"_s, u"4"_s})); // every date
    // The second filter looks at how the service begins: "S" finds only SOLDA DE CORRENTE, though
    // LIMPEZA DE JOIAS and AJUSTE DE ANEL have an S further on.
    w.RadioGroup1->setItemIndex(1);
    type(w.Edit1, u"S"_s);
    QCOMPARE(codes(w), QStringList{u"3"_s});
    // The text is cleared first, so that the next list depends on the responsible alone.
    type(w.Edit1, QString());
    w.CheckBox1->click();
    w.DBLookupComboBox1->setCurrentIndex(w.DBLookupComboBox1->findText(u"CARLOS TECNICO"_s));
    // The slot is called again because the box was ticked before anyone was chosen. The list then
    // holds all of CARLOS's appointments by day, done ones included: the 15th, the 16th and the
    // 20th.
    w.CheckBox1Click();
    QCOMPARE(codes(w), (QStringList{u"3"_s, u"1"_s, u"4"_s}));
    // A percent sign is searched for as typed. Taken as a LIKE wildcard it would match every row
    // and not leave the list empty.
    type(w.Edit1, u"%"_s);
    QCOMPARE(codes(w), QStringList{});
}

void tst_Agendamento::rowColours()
{
    // Brings the done appointment to today and drops appointment 1, so that one list holds all
    // four cases.
    tests::exec(u"update cadagenda set dtservico = '2026-03-16' where codagenda = 4"_s);
    tests::exec(u"update cadagenda set status = 'D' where codagenda = 1"_s);
    TfrmAgendamento w;
    w.RadioGroup1->setItemIndex(0);
    // With a filter chosen and no text typed the list runs over every date, which is needed to
    // have yesterday's appointment 3 in it.
    w.Edit1Change();
    // Reads the colour and the font the model hands to the grid, not the painted pixels. The
    // result is the colour's name and 1 or 0 for struck out, as in "#000000/1".
    const auto colours = [&](int row) -> QString {
        const QModelIndex cell = w.DBGrid1->model()->index(row, 0);
        return cell.data(Qt::BackgroundRole).value<QBrush>().color().name() + u'/' +
               QString::number(cell.data(Qt::FontRole).value<QFont>().strikeOut());
    };
    // 3 overdue (red), 2 open (green), 4 done (black, struck out), 1 dropped (blue).
    QCOMPARE(codes(w), (QStringList{u"3"_s, u"2"_s, u"4"_s, u"1"_s}));
    QCOMPARE(colours(0), u"#ff0000/0"_s);
    // Overdue goes by the day and not by the hour: appointment 2 was due at 09:00 and it is now
    // 10:30, yet it is still green.
    QCOMPARE(colours(1), u"#008000/0"_s);
    QCOMPARE(colours(2), u"#000000/1"_s);
    QCOMPARE(colours(3), u"#0000ff/0"_s);
}

void tst_Agendamento::printedList()
{
    // 169 + 169 + 62 makes 400 letters. Each printed line is given a letter of its own, so a break
    // one place off shows at once as a mixed line.
    tests::exec(u"update cadagenda set servico = concat(repeat('A', 169), repeat('B', 169), repeat('C', 62)) "
                u"where codagenda = 2"_s);
    TfrmAgendamento w;
    w.CheckBox1->click();
    // The responsible is named in the heading only. CARLOS's appointment 1 still prints below
    // ANA's, as the box was ticked before she was chosen and its slot is not called again.
    w.DBLookupComboBox1->setCurrentIndex(w.DBLookupComboBox1->findText(u"ANA TECNICA"_s));
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    // The calendar's day and the responsible chosen head the page; a service
    // of 400 letters runs on three lines of 169, 169 and 62.
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  23+3..72+7       8  Lista de Agendamentos\n"
        u"02  40+5..55+5      32  Data: 16/03/2026\n"
        u"03  33+4..62+5      64  Emitido em 16/03/2026 as 10:30:00 por MARIA\n"
        u"03  81+2..90        64  Pagina: 1 de 1\n"
        u"04  36+5..59+5      33  Responsavel: ANA TECNICA\n"
        u"05  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"06  1..34+3         65  Data Agendada: 16/03/2026 Hora Agendada: 09:00:00\n"
        u"06  45..59+4        65  Cliente: MARIA PEREIRA\n"
        u"07  1..12+6         64  Endereco: RUA B, 2\n"
        u"07  45..57+3        64  Cidade: SOBRAL - CE\n"
        u"08  1..21           33  Descricao do Servico:\n"
        u"08  45..48+2        64  Fones:\n"
        u"09  1..101+4       128  AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\n"
        u"10  1..101+4       128  BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB\n"
        u"11  1..37+2        128  CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC\n"
        u"12  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"14  1..34+3         65  Data Agendada: 16/03/2026 Hora Agendada: 14:00:00\n"
        u"14  45..60+8        65  Cliente: JOSE DAS COUVES\n"
        u"15  1..12+6         64  Endereco: RUA A, 1\n"
        u"15  45..57+3        64  Cidade: SOBRAL - CE\n"
        u"16  1..21           33  Descricao do Servico:\n"
        u"16  45..51          64  Fones:8899\n"
        u"17  1..9+6         128  LIMPEZA DE JOIAS\n"
        u"18  1..96           32  ------------------------------------------------------------------------------------------------\n"));
}

// A customer whose name, address, city and three phones fill their columns:
// each text keeps to its room, nothing past the rule or over the next one.
void tst_Agendamento::printedListAtFullWidth()
{
    // No where clause, so both customers get the long values and each block of the page is put to
    // the test.
    tests::exec(u"update cadcliente set cliente = rpad('MARIA PEREIRA DOS SANTOS ', 80, 'X'), "
                u"endereco = rpad('RUA DAS FLORES ', 50, 'Y'), cidade = rpad('SAO JOAO ', 30, 'Z'), "
                u"tel1 = '(85) 99999-0001', tel2 = '(85) 99999-0002', tel3 = '(85) 99999-0003'"_s);
    TfrmAgendamento w;
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); }); // fails on a text over another
    const QStringList texts = tests::printedTexts(paper);
    // The text is cut at 73 characters: "Cliente: " takes 9, which leaves 64 for the name, that is
    // its 25 readable ones and 39 of the X padding.
    QVERIFY2(texts.contains(QString(u"Cliente: MARIA PEREIRA DOS SANTOS "_s + QString(80, u'X')).left(73)), qPrintable(paper));
    // The phones, unlike the name, must come out whole, all three on one line with a blank between
    // them.
    QVERIFY2(texts.contains(u"Fones:(85) 99999-0001 (85) 99999-0002 (85) 99999-0003"_s), qPrintable(paper));
}

// Every register the list reads filled to its columns' full width: the
// customers with their three phones and the responsibles.
void tst_Agendamento::printedListLarguraCheia()
{
    // Only the registers are widened. The appointments keep their seeded values, so today's two
    // still make up the list.
    tests::fillToFullWidth({u"cadcliente"_s, u"cadfunc"_s}, {u"foto"_s});
    TfrmAgendamento w;
    // Looks for a run of the wide letter in the preview and does not compare the page line by
    // line.
    QVERIFY(tests::previewCarries([&] { w.btnImprimir->click(); }, u"WWW"_s));
}

// The class is declared in a .cpp file, so the code moc generates for it has to be included at the
// end, once the class is known.
TARVELO_TEST_MAIN(tst_Agendamento)
#include "tst_agendamento.moc"
