// `billprint db init` and `billprint db copy`: an office moves a desk's
// data onto its shared database and takes a backup back into a folder;
// and the shared database address in 系统设置.
#include "addressbook/person.h"
#include "app/data_location.h"
#include "maintenance/database_copy.h"
#include "maintenance/ui/tfrm_system_settings.h"
#include "shell/ui/startup.h"
#include "shell/ui/tfm_main.h"
#include "templates/template_catalogue.h"
#include "render_pdf_words.h"
#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

using namespace billprint;
using namespace billprint::test;

namespace {

QString serverAddress()
{
    return qEnvironmentVariable("BILLPRINT_TEST_PG_URL");
}

#define NEEDS_SERVER()                                                                                \
    do {                                                                                              \
        if (serverAddress().isEmpty())                                                                \
            GTEST_SKIP() << "no PostgreSQL server for the tests (BILLPRINT_TEST_PG_URL is not set)";  \
    } while (0)

// A database on the test server without any table, as a server
// administrator hands it out with createdb; dropped at the end.
class EmptyServerDatabase
{
public:
    EmptyServerDatabase()
        : m_name(QStringLiteral("billprint_dbcmd_%1_%2").arg(QCoreApplication::applicationPid()).arg(++s_counter))
    {
        if (run(QStringLiteral("create database ") + m_name))
            m_url = testServerUrl(m_name);
    }
    ~EmptyServerDatabase()
    {
        if (!m_url.isEmpty())
            run(QStringLiteral("drop database if exists %1 with (force)").arg(m_name));
    }
    const QString &url() const { return m_url; }

private:
    bool run(const QString &sql)
    {
        const QString connection = m_name + QStringLiteral("-admin");
        bool ok = false;
        {
            QString error;
            const DatabaseUrl server = DatabaseUrl::parse(serverAddress(), &error);
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
            db.setDatabaseName(server.databaseName);
            db.setUserName(server.user);
            db.setHostName(server.host);
            if (server.port > 0)
                db.setPort(server.port);
            QSqlQuery q(db);
            ok = db.open() && q.exec(sql);
            if (!ok)
                ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString()
                              << db.lastError().text().toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        return ok;
    }

    static inline int s_counter = 0;
    QString m_name;
    QString m_url;
};

// A desk's data folder on its own SQLite file: a unit "O'Brien 贸易", a
// template cloned from the delivered cheque with its amount in capitals
// moved, and two cheques to O'Brien saved by the print command.
class DeskFolder
{
public:
    DeskFolder()
    {
        QString error;
        std::unique_ptr<AppContext> context = AppContext::open(DataRoot(m_dir.path()), &error,
                                                                  m_dir.filePath(QStringLiteral("user-settings.conf")));
        if (!context) {
            ADD_FAILURE() << error.toStdString();
            return;
        }
        const Database &db = context->db();
        TPerson unit;
        unit.setFullName(QStringLiteral("O'Brien 贸易"));
        unit.setAccount(QStringLiteral("6222 0200 1234"));
        EXPECT_TRUE(unit.save(db, &error)) << error.toStdString();
        QString message;
        designed = TemplateCatalogue(db, context->dataRoot().imageFolder())
                       .cloneTemplate(1, QStringLiteral("奥布莱恩"), &message);
        EXPECT_GT(designed, 1) << message.toStdString();
        EXPECT_TRUE(db.exec(QStringLiteral("update CkControl set CtlX=CtlX+100 where CheckTypeID=? and CtlName='ZDJEDX'"),
                            {designed}));
        context.reset();
        for (const char *amount : {"1234.5", "88"}) {
            const ProgramResult r = runProgram({"--data", path(), "print", "--family", "支票", "--template",
                                                QString::number(designed), "--payee", "O'Brien 贸易", "--amount",
                                                amount, "--pdf", m_dir.filePath("cheque.pdf"), "--save"},
                                               60000);
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        }
    }
    QString path() const { return m_dir.path(); }
    // The last cheque the desk printed (88 yuan).
    QString lastChequePdf() const { return m_dir.filePath("cheque.pdf"); }
    int designed = 0;

private:
    QTemporaryDir m_dir;
};

qint64 count(const Database &db, const QString &table)
{
    return db.scalar(QStringLiteral("select count(*) from ") + quoteIdentifier(table)).toLongLong();
}

std::unique_ptr<Database> openServer(const QString &url)
{
    QString error;
    std::unique_ptr<Database> db = Database::openShared(DatabaseUrl::parse(url, &error), false, &error);
    EXPECT_TRUE(db) << error.toStdString();
    return db;
}

// The distinct template pictures the desk's Image/ folder holds.
int picturesAtDesk(const Database &db, const QString &folder)
{
    QSqlQuery q = db.prepare("select distinct ImgFile from CKTypeTable where ImgFile<>''");
    int found = 0;
    for (q.exec(); q.next();)
        found += QFile::exists(DataRoot(folder).imageFolder() + q.value(0).toString()) ? 1 : 0;
    return found;
}

QStringList payees(const ProgramResult &history)
{
    QStringList names;
    for (const QJsonValue &row : QJsonDocument::fromJson(history.out.toUtf8()).array())
        names << row.toObject().value(QStringLiteral("收款人全称")).toString()
                     + QLatin1Char(' ') + row.toObject().value(QStringLiteral("金额")).toString();
    return names;
}

} // namespace

TEST(DbCommand, InitBuildsTheSchemaInAnEmptyDatabaseOnce)
{
    NEEDS_SERVER();
    EmptyServerDatabase empty;
    ASSERT_FALSE(empty.url().isEmpty());
    const ProgramResult first = runProgram({"db", "init", "--database", empty.url()});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(first.out, QStringLiteral("initialised %1: schema version %2\n")
                             .arg(DatabaseUrl::parse(empty.url(), nullptr).toString())
                             .arg(Database::latestSchemaVersion()));
    {
        const std::unique_ptr<Database> db = openServer(empty.url());
        ASSERT_TRUE(db);
        EXPECT_EQ(db->schemaVersion(), Database::latestSchemaVersion());
        EXPECT_TRUE(db->tableExists("DataZPTable"));
        EXPECT_EQ(count(*db, "CKTypeTable"), 6);  // the delivered templates
    }
    // Given before the command, as for every other command.
    const ProgramResult again = runProgram({"--database", empty.url(), "db", "init"});
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_EQ(again.err, QStringLiteral("billprint db: %1 is already initialised (schema version %2)\n")
                             .arg(DatabaseUrl::parse(empty.url(), nullptr).toString())
                             .arg(Database::latestSchemaVersion()));
}

TEST(DbCommand, CopyCarriesADeskOntoTheSharedDatabaseAndBackIntoANewFolder)
{
    NEEDS_SERVER();
    DeskFolder desk;
    EmptyServerDatabase server;
    ASSERT_EQ(runProgram({"db", "init", "--database", server.url()}).exitCode, 0);

    const ProgramResult copy = runProgram({"db", "copy", "--from", desk.path(), "--to", server.url()});
    ASSERT_EQ(copy.exitCode, 0) << copy.err.toStdString();
    EXPECT_TRUE(copy.out.contains("copied: DataZPTable, 2 rows\n")) << copy.out.toStdString();
    {
        QString error;
        const std::unique_ptr<Database> source = Database::open(DataRoot(desk.path()).databasePath(), &error);
        const std::unique_ptr<Database> target = openServer(server.url());
        ASSERT_TRUE(source && target);
        const QStringList tables = ownTables(*source);
        EXPECT_GE(tables.size(), 16);
        for (const QString &table : tables) {
            // The desk's pictures are published into the shared picture
            // table (where there is one), beyond the desk's rows.
            if (table.compare("TemplatePicture", Qt::CaseInsensitive) == 0)
                EXPECT_EQ(count(*target, table), picturesAtDesk(*source, desk.path())) << copy.out.toStdString();
            else
                EXPECT_EQ(count(*target, table), count(*source, table)) << table.toStdString();
        }
        // The designed template keeps its moved field, under its own id.
        const QString field = QStringLiteral("select CtlX from CkControl where CheckTypeID=? and CtlName='ZDJEDX'");
        EXPECT_EQ(target->scalar(field, {desk.designed}).toInt(), source->scalar(field, {desk.designed}).toInt());
        EXPECT_EQ(target->scalar(field, {desk.designed}).toInt(), source->scalar(field, {1}).toInt() + 100);
        // New rows continue after the copied ids.
        TPerson next;
        next.setFullName(QStringLiteral("第二家单位"));
        ASSERT_TRUE(next.save(*target, &error)) << error.toStdString();
        EXPECT_EQ(next.id(), 2);
    }
    const ProgramResult onServer =
        runProgram({"--database", server.url(), "history", "支票", "--party", "O'Brien", "--json"});
    ASSERT_EQ(onServer.exitCode, 0) << onServer.err.toStdString();
    EXPECT_EQ(payees(onServer), QStringList({"O'Brien 贸易 1234.5", "O'Brien 贸易 88"}));

    // Another desk, with its own empty data folder, prints the designed
    // template from the shared database: every word where the first desk
    // printed it.
    if (havePdfToText()) {
        QTemporaryDir secondDesk;
        const QString pdf = secondDesk.filePath("cheque.pdf");
        const ProgramResult printed =
            runProgram({"--data", secondDesk.path(), "--database", server.url(), "print", "--family", "支票",
                        "--template", QString::number(desk.designed), "--payee", "O'Brien 贸易", "--amount", "88",
                        "--pdf", pdf},
                       60000);
        ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
        const std::vector<PdfPage> here = readPdfWords(desk.lastChequePdf());
        const std::vector<PdfPage> there = readPdfWords(pdf);
        ASSERT_EQ(here.size(), 1u);
        ASSERT_EQ(there.size(), 1u);
        ASSERT_GT(here[0].words.size(), 5u);
        ASSERT_EQ(there[0].words.size(), here[0].words.size());
        for (size_t i = 0; i < here[0].words.size(); ++i) {
            EXPECT_EQ(there[0].words[i].text, here[0].words[i].text);
            EXPECT_NEAR(there[0].words[i].xMin, here[0].words[i].xMin, 0.01) << here[0].words[i].text.toStdString();
            EXPECT_NEAR(there[0].words[i].yMin, here[0].words[i].yMin, 0.01) << here[0].words[i].text.toStdString();
        }
    }

    // A database in use is not overwritten without --replace.
    const ProgramResult refused = runProgram({"db", "copy", "--from", desk.path(), "--to", server.url()});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.err, QStringLiteral("billprint db: %1 holds bills or units already; give --replace to "
                                          "overwrite them\n")
                               .arg(DatabaseUrl::parse(server.url(), nullptr).toString()));
    EXPECT_EQ(count(*openServer(server.url()), "ckPersonalInfoTable"), 2);

    // The backup: a new database file a desk opens.
    QTemporaryDir backup;
    const ProgramResult back = runProgram({"db", "copy", "--from", server.url(), "--to", backup.path()});
    ASSERT_EQ(back.exitCode, 0) << back.err.toStdString();
    const ProgramResult atDesk = runProgram({"--data", backup.path(), "history", "支票", "--json"});
    ASSERT_EQ(atDesk.exitCode, 0) << atDesk.err.toStdString();
    EXPECT_EQ(payees(atDesk), QStringList({"O'Brien 贸易 1234.5", "O'Brien 贸易 88"}));
    const ProgramResult overExisting = runProgram({"db", "copy", "--from", server.url(), "--to", backup.path()});
    EXPECT_EQ(overExisting.exitCode, 2);
    EXPECT_TRUE(overExisting.err.endsWith("EPData.ini exists already; give a folder without a database\n"))
        << overExisting.err.toStdString();

    // --replace: the desk's data again, the unit added meanwhile gone.
    const ProgramResult replaced =
        runProgram({"db", "copy", "--from", desk.path(), "--to", server.url(), "--replace"});
    ASSERT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    EXPECT_EQ(count(*openServer(server.url()), "ckPersonalInfoTable"), 1);
}

TEST(DbCommand, CopyIntoADatabaseNotInitialisedChangesNothing)
{
    NEEDS_SERVER();
    DeskFolder desk;
    EmptyServerDatabase empty;
    const ProgramResult r = runProgram({"db", "copy", "--from", desk.path(), "--to", empty.url()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("请先运行 billprint db init")) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
}

TEST(DbCommand, AnswersHelpAndRefusesWhatItCannotDo)
{
    const ProgramResult help = runProgram({"db", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: billprint db init [--database URL]")) << help.out.toStdString();
    for (const char *option : {"copy --from DIR --to URL [--replace]", "copy --from URL --to DIR", "--database URL"})
        EXPECT_TRUE(help.out.contains(option)) << option;

    QTemporaryDir folder;
    const struct
    {
        QStringList args;
        QString err;
    } cases[] = {
        {{"--data", folder.path(), "db", "init"},
         "billprint db: no shared database named: give --database URL or [Database] Url in "
             + folder.filePath("Config.ini") + "\n"},
        {{"db", "copy", "--from", folder.path(), "--to", folder.filePath("b")},
         "billprint db: db copy goes from a data folder to a database address, or back\n"},
        {{"db", "copy", "--from", folder.path()}, "billprint db: db copy needs --from and --to\n"},
        {{"db", "copy", "--from", folder.path(), "--to", "postgresql://clerk@server/billprint"},
         "billprint db: no database in " + folder.path() + "\n"},
        {{"db", "move"}, "billprint db: usage: db init [--database URL] | db copy --from DIR|URL --to URL|DIR\n"},
    };
    for (const auto &c : cases) {
        const ProgramResult r = runProgram(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.err, c.err);
        EXPECT_TRUE(r.out.isEmpty());
    }
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

namespace {

// Runs `work` on the 系统设置 window once the menu command has opened it,
// then closes it as the user's last click would have.
QString withSettingsWindow(Tfm_Main &main, const std::function<void(TfrmSystemSettings &)> &work)
{
    QString shown;
    QTimer::singleShot(0, [&] {
        auto *window = qobject_cast<TfrmSystemSettings *>(QApplication::activeModalWidget());
        if (!window)
            return;
        shown = window->isVisible() ? window->windowTitle() : QString();
        work(*window);
        if (window->isVisible())
            window->reject();
    });
    main.findAction(QStringLiteral("系统设置"))->trigger();
    return shown;
}

} // namespace

TEST(SystemSettingsWindow, SavesTheSharedDatabaseAddressForTheNextStart)
{
    TempDataRoot root;
    AlertRecorder alerts;
    Tfm_Main main(root.context(), installAllParts);
    const DataRoot &folder = root.context().dataRoot();
    const QString before = configuredDatabaseUrl(folder);

    // A password in the address is refused, and nothing is written.
    EXPECT_EQ(withSettingsWindow(main, [](TfrmSystemSettings &window) {
                  window.databaseUrlBox()->setText("postgresql://clerk:secret@server/billprint");
                  window.saveButton()->click();
                  EXPECT_TRUE(window.isVisible());
              }),
              "系统设置");
    EXPECT_EQ(alerts.messages(),
              QStringList{"数据库地址中不能写密码，请写在 ~/.pgpass 或环境变量 PGPASSWORD 中。"});
    EXPECT_EQ(configuredDatabaseUrl(folder), before);

    alerts.clear();
    withSettingsWindow(main, [](TfrmSystemSettings &window) {
        window.databaseUrlBox()->setText(" postgresql://clerk@server.office:5433/billprint ");
        window.saveButton()->click();
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_EQ(alerts.messages(), QStringList{"设置已保存，重新启动程序后生效。"});
    EXPECT_EQ(configuredDatabaseUrl(folder), "postgresql://clerk@server.office:5433/billprint");

    // Opened again, the window shows the stored address.
    withSettingsWindow(main, [](TfrmSystemSettings &window) {
        EXPECT_EQ(window.databaseUrlBox()->text(), "postgresql://clerk@server.office:5433/billprint");
    });
}

TEST(SystemSettingsWindow, TestConnectionTellsWhetherTheServerAnswers)
{
    NEEDS_SERVER();
    TempDataRoot root;
    AlertRecorder alerts;
    ScratchServerDatabase server;
    TfrmSystemSettings window(root.context().dataRoot());
    window.databaseUrlBox()->setText(server.url());
    window.testButton()->click();
    EXPECT_EQ(alerts.messages(),
              QStringList{"连接成功：" + DatabaseUrl::parse(server.url(), nullptr).toString()});
    window.databaseUrlBox()->setText(testServerUrl("billprint_no_such_database"));
    window.testButton()->click();
    ASSERT_EQ(alerts.messages().size(), 2);
    EXPECT_TRUE(alerts.messages().at(1).startsWith("连接失败：无法连接数据库")) << alerts.messages().at(1).toStdString();
}
