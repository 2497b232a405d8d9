/*
 * Builds the backup window and runs the whole copy from one button handler. The handler goes
 * through its steps in a fixed order: server check, table list, folder of the day, database dump,
 * pictures. It leaves with a message at the first step that fails, so a message about pictures
 * implies that the database copy has succeeded. The dump reports its progress through a callback
 * that repaints the label while the handler is still busy.
 */
#include "app/tools/tfrmbackup.h"

#include "app/formlayout.h"
#include "app/tools/backupfiles.h"
#include "app/windownames.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/databasecopy.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace {

// The tables whose rows the copy must hold; a view holds none of its own.
constexpr auto kTables = "show full tables where Table_type = 'BASE TABLE'";


void tell(const QString &text, const platform::Title &title, platform::Icon icon, QWidget *parent)
{
    platform::MessageBox(parent, {.text = text, .title = title, .icon = icon});
}

} // namespace

// createControls must come first: the other two steps use the pointers it sets, which are null
// until then.
TfrmBackup::TfrmBackup(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(QStringLiteral("Backup do Sistema"));
    createControls();
    layOut();
    connectHandlers();
}

void TfrmBackup::createControls()
{
    qryTables = dataset(QStringLiteral("qryTables"), QString::fromLatin1(kTables));
    qryTables->setShowsNoRows(QStringLiteral("valores que o servidor calcula"));
    SpeedButton6 = HeaderButton("SpeedButton6", QStringLiteral("Sair"), 6);
    Button2 = button("Button2", QStringLiteral("Backup"), 19);
    Button2->setMinimumSize(160, 48);
    lblProgresso = label("lblProgresso", QString());
    lblProgresso->setAlignment(Qt::AlignCenter);
}

void TfrmBackup::layOut()
{
    setClientSize(486, 309);
    LayOutHeaderButtons({SpeedButton6});
    using namespace layout;
    VBox{Stretch{}, HBox{Stretch{}, Button2, Stretch{}}, lblProgresso, Stretch{}}.attachTo(Panel2);
}

void TfrmBackup::connectHandlers()
{
    onClick(SpeedButton6, &TfrmBackup::SpeedButton6Click);
    onClick(Button2, &TfrmBackup::Button2Click);
}

void TfrmBackup::Button2Click()
{
    // The server is checked before anything else, so on another machine no table is read and no
    // folder is made.
    platform::Connection *connection = qryTables->connection();
    if (!backup::isLocalServer(connection->server())) {
        tell(QStringLiteral("Não posso fazer o backup de seu banco de dados somente na máquina de "
                            "IP ") + connection->server(),
             platform::titles::Atencao, platform::Icon::Warning, this);
        return;
    }
    // The copy must hold every table there is now.
    qryTables->Close();
    qryTables->Open();
    QStringList tables;
    // Column 0 of "show full tables" holds the table name; column 1 holds its type.
    for (qryTables->First(); !qryTables->Eof(); qryTables->Next())
        tables << qryTables->fieldAt(0).AsString();

    // The backup folder is named by the workstation's clock: no stored row.
    const QString folder = backup::dayFolder(platform::Clock::today());
    const QString pictures = backup::picturesCopy(folder);
    // mkpath also creates missing parents and succeeds when the folder already exists, so a second
    // backup on the same day gets past this point.
    if (!QDir().mkpath(pictures)) {
        tell(QStringLiteral("O backup não foi feito: não foi possível criar a pasta %1.")
                 .arg(QDir::toNativeSeparators(pictures)),
             platform::titles::Atencao, platform::Icon::Error, this);
        return;
    }

    // A company's database takes minutes to copy: the window shows how far
    // it is and stays painted, without taking clicks meanwhile.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Both buttons stay off during the dump, because the callback processes events and must not
    // start a second run or close the window.
    Button2->setEnabled(false);
    SpeedButton6->setEnabled(false);
    // Converts bytes to megabytes with one decimal: 5767168 / 1048576 gives 5.5, written with the
    // decimal sign of the current locale.
    const auto shown = [this](qint64 bytes) {
        lblProgresso->setText(QStringLiteral("Copiando o banco de dados: %1 MB")
                                  .arg(QLocale().toString(double(bytes) / (1024 * 1024), 'f', 1)));
        // Without this call the new text would not be painted until the handler returned.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    shown(0);
    const platform::CopyOutcome copy =
        platform::dumpDatabase(backup::accountOf(*connection), connection->database(), tables,
                               backup::databaseCopy(folder, connection->database()), shown);
    // The window is restored before the result is examined, so the failure path leaves it usable
    // too. Qt stacks override cursors, so the one set above needs exactly one restore.
    lblProgresso->clear();
    Button2->setEnabled(true);
    SpeedButton6->setEnabled(true);
    QApplication::restoreOverrideCursor();
    // A failed dump ends the run before the pictures; the folder created above is not removed
    // here.
    if (!copy.ok) {
        tell(QStringLiteral("O backup não foi feito: ") + copy.error, platform::titles::Atencao,
             platform::Icon::Error, this);
        return;
    }

    const QString source = backup::picturesFolder();
    // isDir is false for a missing path and also for a plain file of that name.
    if (!QFileInfo(source).isDir()) {
        tell(QStringLiteral("Backup incompleto: o banco de dados foi copiado, mas a pasta das fotos "
                            "e documentos %1 não foi encontrada.")
                 .arg(QDir::toNativeSeparators(source)),
             platform::titles::Atencao, platform::Icon::Warning, this);
        return;
    }
    // The list names what could not be copied; an empty list means full success.
    const QStringList failed = backup::copyPictures(source, pictures);
    if (!failed.isEmpty()) {
        tell(QStringLiteral("Backup incompleto: o banco de dados foi copiado, mas não foi possível "
                            "copiar: %1")
                 .arg(failed.join(QStringLiteral(", "))),
             platform::titles::Atencao, platform::Icon::Warning, this);
        return;
    }
    tell(QStringLiteral("Processo concluído com sucesso!"), platform::titles::Informacao,
         platform::Icon::Information, this);
}

void TfrmBackup::SpeedButton6Click()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmBackup)
