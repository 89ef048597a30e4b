/*
 * Exchanges INI request files with the companion programs: it writes requests from the session's
 * global variables and picks up those meant for this program. MontaRequisicao turns the globals
 * into bytes, ArquivoRequisicao names the file, and gravaRequisicao puts it in place and reports a
 * failure. The public writers differ in target, message and what they start afterwards. In the
 * other direction PassoPonteVbNet checks, reads and deletes the incoming file, then hands its data
 * on through gString. The globals are read at the moment of writing, so company, user and dates
 * must be current before a writer is called.
 */
#include "shell/kvt_requisicoes.h"

#include "platform/codec.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/ui.h"
#include "records/cPrograma.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kEntrada = QStringLiteral("VB.NET_VB6.INI");
const QString kKvtNet = QStringLiteral("C:\\Varneto.Net\\KvtNet\\KvtNetTemporario.ini");
const QString kZunaTelvo = QStringLiteral("C:\\Varneto.Net\\ZunaTelvo\\ZunaTelvo_cadastro.ini");
const QString kZunaTelvoExe = QStringLiteral("C:\\Varneto.Net\\ZunaTelvo\\Bin\\ZunaTelvo.exe");

// Pads to three digits, 7 to "007"; a longer number keeps all its digits.
QString tres(int n) { return QString::asprintf("%03d", n); }
QString logico(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }
QString dataCurta(const QDate& d)
{
    // An invalid date is written as day zero of the VB calendar, so the key still holds a date.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("30/12/1899");
}

QString compiladoVbNet() { return KvtCadastroCompiladoVbNet(); }

// Writes the bytes under a fresh temporary name of the target's folder (never through a link
// left there) and moves them to the final one, owner-only.
bool gravaComTroca(const QString& arquivoWindows, const QByteArray& bytes, QString& erro)
{
    const QString destino = kvt::paths::toLocal(arquivoWindows);
    // Tested before writing so that a missing folder gets its own message; a path with no local
    // translation ends here too.
    if (destino.isEmpty() || !QFileInfo(QFileInfo(destino).absolutePath()).isDir()) {
        erro = QStringLiteral("Caminho não encontrado: ") + arquivoWindows;
        return false;
    }
    QString motivo;
    if (!kvt::files::writeWhole(destino, bytes, {}, &motivo)) {
        erro = QStringLiteral("Erro ao gravar ") + arquivoWindows + QStringLiteral(" (") + motivo + u')';
        return false;
    }
    return true;
}

// Each line of a request is one key: a line end inside a value would add keys of its own.
QString umaLinha(QString texto)
{
    // CR and LF are replaced one by one, so a CRLF pair leaves two blanks.
    texto.replace(u'\r', u' ');
    texto.replace(u'\n', u' ');
    return texto;
}

bool gravaRequisicao(DestinoRequisicao destino, const QString& programa, const QString& mensagemErro)
{
    const QString arquivo = ArquivoRequisicao(destino);
    QString erro;
    // Null and empty differ here: a null programa leaves out the audit row, an empty one does not.
    // The row is made before the file is written, so it also stands for a request that then fails.
    if (destino == DestinoRequisicao::KvtCadastro && !programa.isNull())
        GravaAuditoria(1, QStringLiteral("menu_personalizado"), 21, QString::number(gEmpresa) + u'-' + gNomeEmpresa);
    if (!gravaComTroca(arquivo, MontaRequisicao(destino, programa), erro)) {
        // A companion program's missing folder is told once a run; later failures go to the log,
        // so a company change never repeats the same box.
        static QStringList avisados;
        const QString pasta = QFileInfo(kvt::paths::toLocal(arquivo)).absolutePath();
        // Only a missing folder is held to one box; a write that fails inside an existing folder
        // shows the box each time.
        if (!QFileInfo(pasta).isDir()) {
            if (avisados.contains(pasta)) {
                CriaLogKVT(mensagemErro + u' ' + erro);
                return false;
            }
            avisados.push_back(pasta);
        }
        kvt::ui::MsgBox(mensagemErro + u'\n' + erro, kvt::ui::vbInformation, QStringLiteral("Erro Interno!"));
        return false;
    }
    return true;
}

// A file another user owns, or that others may write, is not taken as a request.
bool arquivoConfiavel(const QString& local, QString& motivo)
{
    struct stat st {};
    // lstat looks at the name itself, so a symbolic link fails the regular-file test below instead
    // of being followed to its target.
    if (::lstat(QFile::encodeName(local).constData(), &st) != 0) {
        motivo = QStringLiteral("ilegível");
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        motivo = QStringLiteral("não é um arquivo comum");
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        motivo = QStringLiteral("pertence a outro usuário");
        return false;
    }
    // One write bit for group or others is enough to refuse: mode 0644 passes, 0664 does not.
    if (st.st_mode & (S_IWGRP | S_IWOTH)) {
        motivo = QStringLiteral("pode ser alterado por outros usuários");
        return false;
    }
    return true;
}

}  // namespace

QString KvtCadastroCompiladoVbNet()
{
    // Read from the settings file at each call. The value can be something other than "SIM" or
    // "NAO", such as empty, and callers differ on that: GravaKvtCadastroIni starts nothing,
    // GravaZunaTelvoIni refuses.
    return LeIni(QStringLiteral("KVT_CADASTRO"), QStringLiteral("Kvt_cadastro compilado no VB.NET"), gArquivoIni)
        .trimmed()
        .toUpper();
}

bool KvtCadastroVbNet() { return KvtCadastroCompiladoVbNet() == QLatin1String("SIM"); }

QString PastaAplicativo()
{
    // The value read at start (LeConfiguracaoLocal); the 500 ms bridge must not parse the settings
    // file at every tick. Before the start-up has read it, the file itself.
    if (!gDiretorioAplicativo.isEmpty()) return QStringLiteral("C:") + gDiretorioAplicativo;
    // Callers append file names directly to this result, so the setting has to end in a backslash.
    return QStringLiteral("C:") + LeIni(QStringLiteral("LOCAL"), QStringLiteral("Diretorio Aplicativo"), gArquivoIni);
}

QString ArquivoRequisicao(DestinoRequisicao destino)
{
    switch (destino) {
    case DestinoRequisicao::KvtCadastro: return PastaAplicativo() + QStringLiteral("kvt_cadastro.ini");
    case DestinoRequisicao::KvtNet:
    // Both KvtNet targets share one file, so a request for one replaces a request for the other
    // that is still there.
    case DestinoRequisicao::KvtNetDuplicata: return kKvtNet;
    case DestinoRequisicao::ZunaTelvo: return kZunaTelvo;
    }
    return QString();
}

QByteArray MontaRequisicao(DestinoRequisicao destino, const QString& programa)
{
    const bool cadastro = destino == DestinoRequisicao::KvtCadastro;
    const bool cheque = destino == DestinoRequisicao::ZunaTelvo;
    QStringList l;
    // A line holding a single blank separates the sections.
    const QString sep = QStringLiteral(" ");
    l << QStringLiteral("[Empresa]") << QStringLiteral("Empresa=") + tres(gEmpresa)
      << QStringLiteral("NomeEmpresa=") + gNomeEmpresa << QStringLiteral("CidadeEmpresa=") + gCidadeEmpresa;
    // Both keys carry the same gEmpresaGlobal. The cheque program and the trade-bill form get
    // neither.
    if (!cheque && destino != DestinoRequisicao::KvtNetDuplicata)
        l << QStringLiteral("EmpresaGlobal=") + tres(gEmpresaGlobal) << QStringLiteral("EmpresaGlobalAzure=") + tres(gEmpresaGlobal);
    l << sep << QStringLiteral("[Programa]") << QStringLiteral("Programa=") + programa;
    l << sep << QStringLiteral("[Usuario]") << QStringLiteral("Usuario=") + QString::number(gUsuario)
      << QStringLiteral("NomeUsuario=") + gNomeUsuario
      << QStringLiteral("NivelAcessoUsuario=") + QString::number(gNivelAcessoUsuario);
    if (cadastro) l << QStringLiteral("UsuarioGlobal=") + QString::number(gUsuarioGlobal);
    l << sep << QStringLiteral("[Outras]") << QStringLiteral("DataDef=") + dataCurta(gDataDef)
      << QStringLiteral("FlagLmc=") + QString::number(gFlagLmc)
      << QStringLiteral("ImpressoraMatricial=") + logico(gImpressoraMatricial)
      << QStringLiteral("CaixaUnificado=") + logico(gCaixaUnificado);
    if (cadastro) l << QStringLiteral("InternetBandaLarga=") + logico(gInternetBandaLarga);
    // The account is made exactly ten characters: "1234" gets six blanks behind it, and a longer
    // one is cut at the tenth.
    l << sep << QStringLiteral("[ContaBancaria]") << QStringLiteral("ContaBancaria=") + gContaBancaria.leftJustified(10, u' ', true)
      << QStringLiteral("NomeContaBancaria=") + gNomeContaBancaria;
    // The two periods are cut to their first character; the company range is written without the
    // zero padding that Empresa has.
    l << sep << QStringLiteral("[Liberacao]") << QStringLiteral("EmpresaInicial=") + QString::number(gEmpresaInicial)
      << QStringLiteral("EmpresaFinal=") + QString::number(gEmpresaFinal)
      << QStringLiteral("DataInicial=") + dataCurta(gDataInicial) << QStringLiteral("DataFinal=") + dataCurta(gDataFinal)
      << QStringLiteral("PeriodoInicial=") + gPeriodoInicial.left(1) << QStringLiteral("PeriodoFinal=") + gPeriodoFinal.left(1);
    l << sep << QStringLiteral("[Automacao]") << QStringLiteral("Automacao=") + logico(gAutomacao);
    if (!cheque) l << sep << QStringLiteral("[String]") << QStringLiteral("String de Chamada=") + gStringChamada;
    // Done line by line before the join: run on the joined text it would also wipe out the line
    // ends that separate the keys.
    for (QString& linha : l) linha = umaLinha(linha);
    return kvt::codec::toWindows1252(l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

bool GravaKvtCadastroIni(const QString& programa)
{
    // Null becomes an empty string so that the audit row is written even without a program name.
    if (!gravaRequisicao(DestinoRequisicao::KvtCadastro, programa.isNull() ? QStringLiteral("") : programa,
                         QStringLiteral("Erro ao gravar Kvt_Cadastro.ini!")))
        return false;
    // Started only after the request is in place, so the program can find it at start. With any
    // setting but "NAO" the file alone is the message.
    if (compiladoVbNet() == QLatin1String("NAO"))
        kvt::process::start(PastaAplicativo() + QStringLiteral("KVT_CADASTRO.exe"));
    return true;
}

bool GravaKvtNetCadastroIni(const QString& programa)
{
    return gravaRequisicao(DestinoRequisicao::KvtNet, programa.isNull() ? QStringLiteral("") : programa,
                           QStringLiteral("Erro ao gravar Kvt_Cadastro.ini!"));
}

bool GravaKvtNetDuplicataIni(const QString& programa)
{
    // Null may pass unchanged: the audit test concerns KvtCadastro alone, and null and empty both
    // give "Programa=".
    return gravaRequisicao(DestinoRequisicao::KvtNetDuplicata, programa, QStringLiteral("Erro ao gravar Kvt_Cadastro.ini!"));
}

bool GravaZunaTelvoIni(const QString& programa)
{
    if (!gravaRequisicao(DestinoRequisicao::ZunaTelvo, programa.isNull() ? QStringLiteral("") : programa,
                         QStringLiteral("Erro ao gravar Kvt_Cadastro.ini!")))
        return false;
    // The request file is already written at this point and stays there; false here tells that the
    // program was not started.
    if (compiladoVbNet() != QLatin1String("SIM")) {
        kvt::ui::MsgBox(QStringLiteral("Este programa não poderá ser executado!"), kvt::ui::vbInformation,
                        QStringLiteral("Erro de Configuração!"));
        return false;
    }
    kvt::process::start(kZunaTelvoExe);
    return true;
}

bool MudaEmpresaVbNet2003()
{
    // The announcement carries an empty program and no audit row.
    const QString arquivo = ArquivoRequisicao(DestinoRequisicao::KvtCadastro);
    QString erro;
    // Goes around gravaRequisicao, so a missing folder shows the box at each call, not once a run.
    if (!gravaComTroca(arquivo, MontaRequisicao(DestinoRequisicao::KvtCadastro, QString()), erro)) {
        kvt::ui::MsgBox(QStringLiteral("Erro ao gravar Mudar empresa .net2003 !\n") + erro, kvt::ui::vbInformation,
                        QStringLiteral("Erro Interno!"));
        return false;
    }
    return true;
}

bool MudaEmpresaVbNet2008()
{
    return gravaRequisicao(DestinoRequisicao::KvtNet, QStringLiteral(""),
                           QStringLiteral("Erro ao gravar Mudar empresa .net2008 !"));
}

void GravaFinalizaKvt()
{
    const QString secao = QStringLiteral("TIPO DE OPERACAO");
    const QString chave = QStringLiteral("Tipo de Operacao");
    const QString valor = QStringLiteral("Finaliza KVT");
    // The two signals are independent: this one hangs on the setting, the next on KvtNet's folder
    // being on the disk, so both, one or neither may be written.
    if (compiladoVbNet() == QLatin1String("SIM"))
        kvt::profile::write(secao, chave, valor, ArquivoRequisicao(DestinoRequisicao::KvtCadastro));
    if (QFileInfo(kvt::paths::toLocal(QStringLiteral("C:\\Varneto.Net\\KvtNet"))).isDir())
        kvt::profile::write(secao, chave, valor, kKvtNet);
}

void GravaRetornoFim()
{
    const QString destino = kvt::paths::toLocal(PastaAplicativo() + QStringLiteral("Retorno_VB6_Fim.INI"));
    kvt::files::WriteOptions opcoes;
    opcoes.replace = false;   // fails while the previous signal is still there
    // The result is dropped. While an earlier signal is still there it keeps its own gString, and
    // the new one is lost.
    kvt::files::writeWhole(destino,
                           kvt::codec::toWindows1252(QStringLiteral("[Outras]\r\ngString=") + umaLinha(gString) +
                                                     QStringLiteral("\r\n")),
                           opcoes);
}

bool PassoPonteVbNet(const AbreProgramaFn& abre)
{
    const QString pasta = PastaAplicativo();
    const QString entradaWindows = pasta + kEntrada;
    const QString entrada = kvt::paths::toLocal(entradaWindows);
    // The usual tick ends here, before any settings or catalogue are read.
    if (!QFileInfo::exists(entrada)) return false;

    QString motivo;
    if (!arquivoConfiavel(entrada, motivo)) {
        CriaLogKVT(QStringLiteral("Requisição recusada: ") + entradaWindows + QStringLiteral(" ") + motivo);
        // Removed although refused, or the next ticks would find it again and fill the log.
        QFile::remove(entrada);
        return true;
    }
    const QString nome = kvt::profile::read(QStringLiteral("CAIXA"), QStringLiteral("Nome do Programa"), entradaWindows);
    const QString dados = kvt::profile::read(QStringLiteral("CAIXA"), QStringLiteral("dados"), entradaWindows);
    // Both values are read by now. The file goes before a box or screen opens, because a tick
    // during either would otherwise take the same request again.
    QFile::remove(entrada);
    if (nome.trimmed().isEmpty()) {
        // No program the catalogue could know: said as for any unknown name.
        CriaLogKVT(QStringLiteral("Requisição sem nome de programa: ") + entradaWindows);
        kvt::ui::MsgBox(QStringLiteral("Erro na ligação VB.Net para VB-6!"), kvt::ui::vbExclamation,
                        QStringLiteral("Programa Inexistente!"));
        return true;
    }
    // Set before routing, since the screen that abre opens reads its request from here.
    gString = dados;

    cPrograma programa;
    if (programa.LocalizarNomeInterno(nome)) {
        QString erro;
        // The empty Retorno_VB6.INI is put in place before the screen opens. A failure stays in
        // erro and does not stop the opening.
        gravaComTroca(pasta + QStringLiteral("Retorno_VB6.INI"), QByteArray(), erro);
        // The second field picks the menu type: exactly "Imprimir" or "Visualizar" makes it a
        // report, "RE"; anything else, an empty field included, is "MO".
        const QString campo2 = RetiraGString(2);
        const QString tipo = campo2 == QLatin1String("Imprimir") || campo2 == QLatin1String("Visualizar")
                                 ? QStringLiteral("RE")
                                 : QStringLiteral("MO");
        // Calling an empty std::function would throw, hence the test; without an opener the
        // request is still used up.
        if (abre) abre({tipo, programa.NomeParaMenu, nome});
        return true;
    }
    // Reached only when the catalogue does not know the name. The data moves to its own global,
    // and gString is emptied so that no later reader takes it for its request.
    if (nome == QLatin1String("SolicitacaoSangria")) {
        gSolicitacaoSangria = gString;
        gString.clear();
        return true;
    }
    CriaLogKVT(QStringLiteral("Programa inexistente na requisição: ") + nome);
    kvt::ui::MsgBox(QStringLiteral("Erro na ligação VB.Net para VB-6!"), kvt::ui::vbExclamation,
                    QStringLiteral("Programa Inexistente!"));
    return true;
}
