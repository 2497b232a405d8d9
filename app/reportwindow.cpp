/*
 * Places the headings of character-mode listings and gives report windows their common parts.
 * Heading positions are worked out in 1/120 inch on a line of 960 units: the right-hand texts fix
 * a limit, and the middle text is fitted to its left. In the window, the constructor makes the
 * layouts that the add... methods fill in call order. The wiring methods then lead to the screen's
 * own handlers and search, and reopen runs a query with fresh values.
 */
#include "app/reportwindow.h"

#include "app/fieldsteps.h"
#include "app/logincontext.h"
#include "platform/application.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/datetime.h"
#include "platform/print/matrixlayout.h"
#include "platform/print/roomtext.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace platform;

PrintProfile MatrixPrintProfile(const QString &title)
{
    PrintProfile profile;
    profile.title = title;
    profile.lines = 66;
    profile.columns = 96;
    profile.cpi = 12;
    profile.linesPerInch = 6;
    profile.preview = true;
    return profile;
}

// Counting both ends, Last30Days spans 31 dates: for 31 March it gives 1 March to 31 March.
std::pair<QDate, QDate> defaultPeriod(PeriodDefault kind, QDate today)
{
    switch (kind) {
    case PeriodDefault::Last30Days:
        return {today.addDays(-30), today};
    case PeriodDefault::MonthToDate:
        return {QDate(today.year(), today.month(), 1), today};
    case PeriodDefault::Today:
        return {today, today};
    case PeriodDefault::Last60Days:
        return {today.addDays(-60), today};
    case PeriodDefault::Last90Days:
        return {today.addDays(-90), today};
    }
    return {today, today};
}

// Tries the text centred, then from column 1, and an expanded title too wide for both goes through
// the same steps again in 10 cpi bold. With column 48 and rightEnd 768, centred text has 2 * (769
// - 475) = 588 units. At 10 units a letter, 58 letters stay centred, while 60 need 600 units and
// start at column 1, where 769 are free.
Cell MiddleHeading(int line, int column, const QString &text, int style, int rightEnd)
{
    const int units = matrix::charUnits(pitchOf(style, 12));
    const int width = int(printableText(text).size()) * units;
    // The middle of a 12 cpi column, each 10 units wide: column 48 runs from 470 to 480, so its
    // centre is 475.
    const int centre = (column - 1) * 10 + 5;
    // Its room: the letters that fit centred on the column short of the
    // right-hand text, or from the margin up to it.
    if (2 * (rightEnd + 1 - centre) >= width)
        return {.line = line, .column = column, .align = Align::Centre, .style = style, .text = text,
                .room = 2 * (rightEnd + 1 - centre) / units};
    // Too wide to stand centred, a title that fits whole from the first
    // column prints there, in its own letters.
    if (width <= rightEnd + 1)
        return {.line = line, .column = 1, .style = style, .text = text, .room = (rightEnd + 1) / units};
    // A title too long even so for expanded letters prints whole at 10 cpi,
    // in bold, rather than cut mid-word.
    if (style & Style::Expanded)
        return MiddleHeading(line, column, text,
                             (style & (Style::Italic | Style::Underline)) | Style::Bold | Style::Cpi10, rightEnd);
    // Reached only without Expanded, which the retry above drops, so the function calls itself
    // once at most. The room then limits the text.
    return {.line = line, .column = 1, .style = style, .text = text, .room = (rightEnd + 1) / units};
}

// A 20 cpi letter takes 6 units. With a login of 6 letters the text has 14 + 6 = 20, so it starts
// at 960 - 120 = 840; a longer login starts further left and leaves the second subtitle less room.
int printedByStart()
{
    return 960 - int(printableText(QStringLiteral("Impresso por: ") + CurrentLogin).size()) * 6;
}

QString TypedAndPrinted(const QString &typist, const QString &typedAt, const QString &printer,
                        const QString &printedAt, int letters)
{
    const QString typed = QStringLiteral("Digitado: ");
    const QString printed = QStringLiteral(" Impresso: ");
    const qsizetype fixed = typed.size() + 1 + typedAt.size() + printed.size() + 1 + printedAt.size();
    const int logins = int(std::max<qsizetype>(0, letters - fixed));
    const auto kept = [](const QString &login, int room) { return room > 0 ? inRoom(login, room) : QString(); };
    // Half each; what one login does not take, the other may.
    const QString by = kept(printer, std::min(int(printer.size()), logins / 2));
    // The typist gets what the printer's first share left, and the printer is then measured again
    // against what the typist really used. With 25 letters for a typist of 3 and a printer of 30,
    // the printer is first held to 12, the typist takes 3, and the printer ends with 22.
    const QString who = kept(typist, logins - int(by.size()));
    return typed + who + u' ' + typedAt + printed + kept(printer, logins - int(who.size())) + u' ' + printedAt;
}

void PrintMiddleHeading(PrintJob &job, int line, int column, const QString &text, int style, int rightEnd)
{
    printCells(job, {MiddleHeading(line, column, text, style, rightEnd)}, PrintContext());
}

QList<Cell> ListingHeaderCells(const ListingHeader &header)
{
    // kHeadingRoom.pageLabel leaves 15 letters for a label of 7. Each further letter moves the
    // title's limit 6 units left: a label of 10 gives 870 - 18 = 852.
    QList<Cell> cells{
        MiddleHeading(1, 48, header.title, Style::Expanded,
                      kHeadingRoom.pageLabel - int(header.pageLabel.size() - 7) * 6),
        {.line = 1, .column = 96, .align = Align::Right, .style = Style::Cpi20,
         .value = [label = header.pageLabel](const PrintContext &c) {
             return QVariant(label + QString::number(c.page) + QStringLiteral(" de &page&"));
         }},
        MiddleHeading(2, 48, header.subtitle, header.subtitleStyle, kHeadingRoom.printedOn),
        {.line = 2, .column = 96, .align = Align::Right, .style = Style::Cpi20,
         .value = [](const PrintContext &c) {
             return QVariant(QStringLiteral("Impresso em: ") + DateToStr(c.now.date()) + u' ' +
                             c.now.time().toString(QStringLiteral("HH:mm:ss")));
         },
         .room = (960 - kHeadingRoom.printedOn) / 6},
        MiddleHeading(3, 48, header.subtitle2, header.subtitle2Style, printedByStart()),
        {.line = 3, .column = 96, .align = Align::Right, .style = Style::Cpi20,
         .value = [](const PrintContext &) {
             return QVariant(QStringLiteral("Impresso por: ") + CurrentLogin);
         },
         .room = (960 - printedByStart()) / 6},
    };
    for (const auto &[column, text] : header.headings)
        cells.append({.line = 4, .column = column, .style = Style::Cpi17, .text = text});
    cells.append({.line = 5, .column = 1, .value = [](const PrintContext &) {
                      return QVariant(SeparatorLine);
                  }, .room = 96});
    return cells;
}

void PrintListingHeader(PrintJob &job, int, const ListingHeader &header)
{
    printCells(job, ListingHeaderCells(header), PrintContext());
}

// Each text is an expression for the report to work out: quoted parts joined to named values. The
// Param names must match those set in setUsualParams. The assignments replace whatever the lists
// held.
void AddUsualFurniture(GraphicReport &report)
{
    report.headerRight = {
        QStringLiteral("'Página '+Report.CurrentPage+' de '+Report.TotalPages"),
        QStringLiteral("'Impresso em: '+Report.DateShort+' às '+Report.TimeShort"),
        QStringLiteral("'Impresso por: '+Param.Usuario"),
    };
    report.headerCentre = {QStringLiteral("'Período: '+Param.D1+' a '+Param.D2")};
}

ReportWindow::ReportWindow(QWidget *owner) : TfrmModelo(owner)
{
    m_header = new QHBoxLayout(Panel1);
    m_header->setContentsMargins(6, 4, 6, 4);
    m_body = new QVBoxLayout(Panel2);
    m_body->setContentsMargins(4, 4, 4, 4);
    // Made without a parent widget because Panel2 already has its layout; addLayout takes
    // ownership. It has to stay the last item of the body, which addGrid relies on.
    m_footer = new QHBoxLayout;
    m_body->addLayout(m_footer);
}

bool ReportWindow::Filter::active() const
{
    return check && check->isChecked();
}

QLabel *ReportWindow::addLabel(const QString &caption)
{
    auto *label = new QLabel(caption, Panel1);
    m_header->addWidget(label);
    return label;
}

std::pair<DateEdit *, DateEdit *> ReportWindow::addPeriod(const QString &firstName,
                                                          const QString &secondName,
                                                          PeriodDefault kind,
                                                          const QString &caption)
{
    if (!caption.isEmpty())
        addLabel(caption);
    auto *first = new DateEdit(Panel1);
    first->setObjectName(firstName);
    auto *second = new DateEdit(Panel1);
    second->setObjectName(secondName);
    m_header->addWidget(first);
    m_header->addWidget(second);
    const auto [from, to] = defaultPeriod(kind, ServerClock::today());
    first->setDate(from);
    second->setDate(to);
    return {first, second};
}

ReportWindow::Filter ReportWindow::addFilter(const QString &checkName, const QString &caption,
                                             const QString &codeName, const QString &lookupSql,
                                             const QString &nameField)
{
    Filter filter;
    filter.check = new QCheckBox(caption, Panel1);
    filter.check->setObjectName(checkName);
    filter.code = new QLineEdit(QStringLiteral("0"), Panel1);
    filter.code->setObjectName(codeName);
    // Set by hand to match the clear box, as toggled fires only on a change.
    filter.code->setEnabled(false);
    filter.code->setMaximumWidth(60);
    filter.lookup = new Query(this);
    // Only the name of the code typed into the filter, beside it.
    filter.lookup->setShowsNoRows(QStringLiteral("o nome do código do filtro"));
    filter.lookupSql = lookupSql;
    filter.name = new QLabel(Panel1);
    QFont bold = filter.name->font();
    bold.setBold(true);
    filter.name->setFont(bold);
    QPalette palette = filter.name->palette();
    palette.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    filter.name->setPalette(palette);
    new LabelBinder(filter.name, filter.lookup, nameField);
    m_header->addWidget(filter.check);
    m_header->addWidget(filter.code);
    m_header->addWidget(filter.name);
    return filter;
}

QPushButton *ReportWindow::addButton(const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption, Panel1);
    button->setObjectName(name);
    m_header->addWidget(button);
    return button;
}

DBGrid *ReportWindow::addGrid(const QString &name, Query *list, const QList<GridColumn> &columns)
{
    auto *grid = new DBGrid(Panel2);
    grid->setObjectName(name);
    grid->setDataset(list, columns);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    QFont titles = grid->horizontalHeader()->font();
    titles.setBold(true);
    grid->horizontalHeader()->setFont(titles);
    // Goes in just before the footer: with only the footer there, count() - 1 is 0, and a second
    // grid lands at 1, under the first. Stretch 1 gives the grids the spare height.
    m_body->insertWidget(m_body->count() - 1, grid, 1);
    return grid;
}

QLabel *ReportWindow::addTotal(const QString &caption, const QString &name, Query *totals,
                               const QString &field, const QString &format)
{
    m_footer->addWidget(new QLabel(caption, Panel2));
    auto *label = new QLabel(Panel2);
    label->setObjectName(name);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    label->setPalette(palette);
    totals->setDisplayFormat(field, format);
    new LabelBinder(label, totals, field);
    m_footer->addWidget(label);
    m_footer->addSpacing(20);
    return label;
}

namespace {

// Runs a step when the user leaves the edit for another control of the window;
// switching to another window or a popup is no leaving.
class LeaveFilter : public QObject
{
public:
    LeaveFilter(QObject *parent, std::function<void()> step)
        : QObject(parent), m_step(std::move(step))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut && watched->isWidgetType()) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                runExitStep(static_cast<QWidget *>(watched), m_step);
        }
        // The event goes on to the edit, which needs it for its own focus handling, such as hiding
        // the cursor.
        return false;
    }

private:
    std::function<void()> m_step;
};

} // namespace

// The lambdas keep copies of filter and search, since they run long after this call, when the
// caller's own objects may be gone.
void ReportWindow::wireFilter(const Filter &filter, const std::function<void()> &search,
                              bool resetOnClear)
{
    connect(filter.check, &QCheckBox::toggled, this, [filter, search, resetOnClear](bool on) {
        filter.code->setEnabled(on);
        // Without resetOnClear, clearing the box leaves the typed code in place and runs no
        // search; ticking it runs none in either case.
        if (!on && resetOnClear) {
            filter.code->setText(QStringLiteral("0"));
            guarded(search);
        }
    });
    // installEventFilter does not take ownership, so the filter is made a child of the edit and
    // goes with it.
    filter.code->installEventFilter(new LeaveFilter(filter.code, [filter, search] {
        // Spaces alone count as empty. Other text is bound as typed, spaces included.
        if (filter.code->text().trimmed().isEmpty())
            filter.code->setText(QStringLiteral("0"));
        // The name is looked up first, so a search that reads it finds the one for this code. If
        // the lookup throws, the search does not run.
        reopen(filter.lookup, filter.lookupSql, {{QStringLiteral("codigo"), filter.code->text()}});
        search();
    }));
}

void ReportWindow::onRowChosen(DBGrid *grid, const std::function<void()> &action)
{
    connect(grid, &DBGrid::rowDoubleClicked, this, [action] { guarded(action); });
    connect(grid, &DBGrid::enterPressed, this, [action] { guarded(action); });
}

void ReportWindow::onClick(QPushButton *button, const std::function<void()> &handler)
{
    connect(button, &QPushButton::clicked, this, [handler] { guarded(handler); });
}

// click() runs the connected handler before it returns and does nothing on a disabled button, so
// the handler and all it uses must be in place before this call.
void ReportWindow::openWithSearch(QPushButton *pesquisar)
{
    pesquisar->click();
}

// The values are bound after the text whose parameters they fill. Each key is a parameter's name
// without its colon, as codigo for :codigo.
void ReportWindow::reopen(Query *query, const QString &sql, const QVariantMap &values)
{
    query->Close();
    query->setSql(sql);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        query->bind(it.key(), it.value());
    query->Open();
}

void ReportWindow::setUsualParams(GraphicReport &report, const DateEdit *first,
                                  const DateEdit *second)
{
    report.setParam(QStringLiteral("Usuario"), CurrentLogin);
    report.setParam(QStringLiteral("D1"), first->typed());
    report.setParam(QStringLiteral("D2"), second->typed());
}
