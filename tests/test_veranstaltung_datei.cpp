// The event file: absent means alone, each kind of bad value gets its own
// sentence and the register sells alone, a good file starts the forwarder.
#include "core/text_helfer.h"
#include "veranstaltung/veranstaltung_datei.h"
#include "veranstaltung/weiterleitung.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zanti;

namespace {

void Schreiben(const QTemporaryDir &ordner, const QStringList &zeilen)
{
    QFile f(QDir(ordner.path()).filePath(kVeranstaltungsDatei));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(Cp1252Schreiben(zeilen.join(u"\r\n"_qs) + u"\r\n"_qs));
}

const QString kGut = u"host=/tmp/nirgends dbname=zanti user=kasse"_qs;

} // namespace

class TestVeranstaltungDatei : public QObject
{
    Q_OBJECT

private slots:
    void ohneDatei()
    {
        QTemporaryDir ordner;
        const VeranstaltungsDatei d = VeranstaltungLaden(ordner.path(), u"kasse1"_qs);
        QVERIFY(!d.vorhanden);
        QVERIFY(!d.veranstaltung);
        QVERIFY(d.meldung().isEmpty());
        const WeiterleitungsStart start = WeiterleitungStarten(ordner.path(), u"kasse1"_qs);
        QVERIFY(!start.weiterleitung);
        QVERIFY(start.meldung.isEmpty());
    }

    void werte_data()
    {
        QTest::addColumn<QStringList>("zeilen");
        QTest::addColumn<QString>("fehler"); // empty: good
        QTest::addColumn<QString>("kasse");
        const QString sektion = u"[Veranstaltung]"_qs;
        QTest::newRow("good") << QStringList{sektion, u"Name=Sommerfest 2027"_qs, u"Kasse=Getränke"_qs, u"Server="_qs + kGut}
                              << QString() << u"Getränke"_qs;
        QTest::newRow("service, no Kasse: the journal's name")
            << QStringList{sektion, u"name = Sommerfest"_qs, u"SERVER=service=fest"_qs} << QString() << u"kasse1"_qs;
        QTest::newRow("empty Kasse: the journal's name")
            << QStringList{sektion, u"Name=Fest"_qs, u"Kasse="_qs, u"Server="_qs + kGut} << QString() << u"kasse1"_qs;
        QTest::newRow("no Name") << QStringList{sektion, u"Server="_qs + kGut}
                                 << u"In „veranstaltung.ini“ fehlt der Name der Veranstaltung (Name=)."_qs << QString();
        QTest::newRow("empty Name") << QStringList{sektion, u"Name=  "_qs, u"Server="_qs + kGut}
                                    << u"In „veranstaltung.ini“ fehlt der Name der Veranstaltung (Name=)."_qs << QString();
        QTest::newRow("no section") << QStringList{u"Name=Fest"_qs, u"Server="_qs + kGut}
                                    << u"In „veranstaltung.ini“ fehlt der Abschnitt [Veranstaltung] mit Name= und Server=."_qs
                                    << QString();
        QTest::newRow("empty file") << QStringList{} << u"In „veranstaltung.ini“ fehlt der Abschnitt"_qs << QString();
        QTest::newRow("long Name") << QStringList{sektion, u"Name="_qs + QString(41, u'x'), u"Server="_qs + kGut}
                                   << u"Der Name der Veranstaltung in „veranstaltung.ini“ ist zu lang (höchstens 40 Zeichen)."_qs
                                   << QString();
        QTest::newRow("long Kasse") << QStringList{sektion, u"Name=Fest"_qs, u"Kasse="_qs + QString(21, u'k'), u"Server="_qs + kGut}
                                    << u"Der Kassenname in „veranstaltung.ini“ ist zu lang (höchstens 20 Zeichen)."_qs << QString();
        QTest::newRow("no Server") << QStringList{sektion, u"Name=Fest"_qs}
                                   << u"In „veranstaltung.ini“ fehlt der Server (Server=)."_qs << QString();
        QTest::newRow("Server no connection string")
            << QStringList{sektion, u"Name=Fest"_qs, u"Server=host=a dbname"_qs}
            << u"Die Serverangabe in „veranstaltung.ini“ ist keine gültige Verbindungsangabe"_qs << QString();
        QTest::newRow("unknown libpq option")
            << QStringList{sektion, u"Name=Fest"_qs, u"Server=host=a farbe=blau"_qs}
            << u"Die Serverangabe in „veranstaltung.ini“ ist keine gültige Verbindungsangabe"_qs << QString();
        QTest::newRow("password in the file")
            << QStringList{sektion, u"Name=Fest"_qs, u"Server=host=a user=kasse password=geheim"_qs}
            << u"In „veranstaltung.ini“ steht ein Passwort. Passwörter gehören in die Datei ~/.pgpass oder die Dienstdatei, nicht in die Einstellungen der Kasse."_qs
            << QString();
        QTest::newRow("password in a URI")
            << QStringList{sektion, u"Name=Fest"_qs, u"Server=postgresql://kasse:geheim@host/zanti"_qs}
            << u"In „veranstaltung.ini“ steht ein Passwort."_qs << QString();
    }

    void werte()
    {
        QFETCH(QStringList, zeilen);
        QFETCH(QString, fehler);
        QFETCH(QString, kasse);
        QTemporaryDir ordner;
        Schreiben(ordner, zeilen);
        const VeranstaltungsDatei d = VeranstaltungLaden(ordner.path(), u"kasse1"_qs);
        QVERIFY(d.vorhanden);
        if (fehler.isEmpty()) {
            QVERIFY2(d.veranstaltung, qPrintable(d.meldung()));
            QCOMPARE(d.veranstaltung->kasse, kasse);
            return;
        }
        QVERIFY(!d.veranstaltung);
        QCOMPARE(d.fehler.size(), 1);
        QVERIFY2(d.fehler.first().startsWith(fehler), qPrintable(d.fehler.first()));
        QVERIFY(d.meldung().endsWith(u"\nDie Kasse verkauft allein weiter, ohne Server."_qs));
        // The start says the same and starts nothing: the register sells alone.
        const WeiterleitungsStart start = WeiterleitungStarten(ordner.path(), u"kasse1"_qs);
        QVERIFY(!start.weiterleitung);
        QCOMPARE(start.meldung, d.meldung());
    }

    // Each kind of fault says its own sentence, all in the one message.
    void mehrereFehler()
    {
        QTemporaryDir ordner;
        Schreiben(ordner, {u"[Veranstaltung]"_qs, u"Kasse="_qs + QString(30, u'k')});
        const VeranstaltungsDatei d = VeranstaltungLaden(ordner.path(), u"kasse1"_qs);
        QCOMPARE(d.fehler.size(), 3);
        QCOMPARE(d.meldung().count(u"Die Kasse verkauft allein weiter"_qs), 1);
    }
};

QTEST_GUILESS_MAIN(TestVeranstaltungDatei)
#include "test_veranstaltung_datei.moc"
