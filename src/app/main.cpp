// The program. Until the main window takes over, it opens the installation's database from the
// settings file and shows which installation it opened.

#include "platform/db/conexao.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/ui.h"
#include "records/schema.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    kvt::ui::setApplicationTitle(QStringLiteral("Kavetra"));
    kvt::paths::setRoot(kvt::paths::defaultRoot());

    const QString ini = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
    const QString kind = kvt::profile::read(QStringLiteral("SGBD"), QStringLiteral("Gerenciador de Banco de Dados"), ini);
    const QString drive = kvt::profile::read(QStringLiteral("LOCAL"), QStringLiteral("Drive"), ini);
    const QString folder = kvt::profile::read(QStringLiteral("LOCAL"), QStringLiteral("Diretorio BD"), ini);
    const QString file = kvt::profile::read(QStringLiteral("LOCAL"), QStringLiteral("Nome do Banco de Dados"), ini);

    if (kind != u"ACCESS") {
        kvt::ui::MsgBox(QStringLiteral("Não foi possível estabelecer a conexão com o banco de dados!\n"
                                       "Arquivo de configuração: ") + kvt::paths::toLocal(ini),
                        kvt::ui::vbCritical, QStringLiteral("Erro de Conexão!"));
        return 1;
    }
    kvt::db::cConexao con;
    kvt::db::ConnectionSettings s;
    s.kind = kind;
    s.file = drive + folder + file;
    QStringList erros;
    if (!con.Conecta(s) || !kvt::records::atualizaEsquema(con, &erros)) {
        kvt::ui::MsgBox(QStringLiteral("Não foi possível estabelecer a conexão com o banco de dados!\n"
                                       "Endereço de Conexão: ") + con.EnderecoConexao() + u'\n' +
                            con.lastError(),
                        kvt::ui::vbCritical, QStringLiteral("Erro de Conexão!"));
        return 1;
    }
    gConexao = &con;

    QWidget w;
    w.setWindowTitle(QStringLiteral("Kavetra"));
    auto* layout = new QVBoxLayout(&w);
    const int empresas = con.ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Empresas")).toInt();
    layout->addWidget(new QLabel(QStringLiteral("Instalação: %1\nBanco de dados: %2\nEmpresas: %3")
                                     .arg(kvt::paths::root(), kvt::paths::toLocal(s.file))
                                     .arg(empresas)));
    w.resize(640, 200);
    w.show();
    const int rc = app.exec();
    gConexao = nullptr;
    return rc;
}
