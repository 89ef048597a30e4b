#include "fiscal/kvt_ecf_quick.h"

#include "devices/dllg2.h"
#include "devices/fiscal_printer_sim.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_variaveis_globais.h"
#include "platform/ui.h"

#include <QFile>
#include <functional>
#include <vector>

using namespace kvt::devices::dllg2;
using kvt::Currency;
using kvt::ui::MsgBox;
using kvt::ui::vbCritical;

qint32 gHandleDriverQuick = -1;
QString gPortaEcfQuick;

namespace {

const QString kTituloComunicacao = QStringLiteral("Erro de Comunicação!");

QString flag(bool b) { return b ? "1" : "0"; }
QString valor(Currency c) { return c.toPlainString().replace('.', ','); }
QString data(const QDate& d) { return d.toString("dd/MM/yyyy"); }

void logaErro(const QString& rotina, int numero, const QString& descricao, int fase = 0)
{
    CriaLogCupom(kvt::clock::time().toString("hh:mm:ss") + " - Erro: " + rotina + " Erro=" + QString::number(numero)
                 + (fase > 0 ? " Fase:" + QString::number(fase) : QString()) + " - " + descricao);
}

// The error path of a wrapper: the driver it started is closed; a close that fails as well adds
// nothing to what is being reported.
void fechaDriverNoErro()
{
    if (gHandleDriverQuick == -1) return;
    try {
        EcfQuickEncerraDriver();
    } catch (const kvt::devices::LibraryMissing&) {
    }
}

struct Parametro {
    QString nome, valor;
    int tipo = 7;
    bool envia = true;
};

enum class Teste { Normal, SemMensagemAcima, MeioPagamento, MemoriaFiscal };

// The common course of every operation wrapper.
bool Executa(const QString& rotina, const std::vector<Parametro>& parametros, const QString& comando,
             bool adicaoInterrompe, Teste teste = Teste::Normal, QString* valorLido = nullptr)
{
    gHandleDriverQuick = -1;
    try {
        if (!EcfQuickIniciaDriver()) return false;
        if (!EcfQuickLimpaParametro()) {
            EcfQuickEncerraDriver();
            return false;
        }
        for (const auto& p : parametros) {
            if (!p.envia) continue;
            if (!EcfQuickAdicionaParametro(p.nome, p.valor, p.tipo) && adicaoInterrompe) {
                EcfQuickEncerraDriver();
                return false;
            }
        }
        if (!EcfQuickExecutaComando(comando)) {
            MsgBox("Não foi possível executar comando na ECF Quick.", vbCritical, kTituloComunicacao);
            EcfQuickEncerraDriver();
            return false;
        }
        const int codigo = EcfQuickObtemCodigoErro();
        bool ok = codigo <= 0;
        bool mostra = !ok;
        if (teste == Teste::MemoriaFiscal && codigo == 11010) {
            ok = true;
            mostra = false;
        }
        if (teste == Teste::SemMensagemAcima && !ok) mostra = false;
        if (teste == Teste::MeioPagamento && codigo == ErroMeioPagamento) mostra = false;
        if (mostra)
            MsgBox("Erro de retorno ao executar comando na ECF Quick.\r\nErro n.:" + QString::number(codigo), vbCritical,
                   "Erro de Retorno!");
        if (ok && valorLido) *valorLido = EcfQuickObtemRetornos();
        EcfQuickEncerraDriver();
        return ok;
    } catch (const kvt::devices::LibraryMissing& e) {
        fechaDriverNoErro();
        logaErro(rotina, e.number(), e.description());
        return false;
    }
}

}  // namespace

bool EcfQuickIniciaDriver()
{
    try {
        if (gPortaEcfQuick.isEmpty()) {
            gPortaEcfQuick = LeIni("CUPOM FISCAL", "Porta ECF", "c:\\Varneto.Net\\kvt.ini");
            if (gPortaEcfQuick.isEmpty()) {
                gPortaEcfQuick = "COM2";
                MsgBox("Falta defenir no kvt.ini (Porta ECF=COM?)\r\nO sistema irá definir COM2", vbCritical,
                       "Configuração Ausente no KTV.INI");
            }
        }
        gHandleDriverQuick = DLLG2_IniciaDriver(gPortaEcfQuick);
        if (gHandleDriverQuick != 0) {
            MsgBox("Erro ao comunicar com a ECF Quick.\r\nPorta de comunicação=" + gPortaEcfQuick, vbCritical,
                   kTituloComunicacao);
            return false;
        }
        return true;
    } catch (const kvt::devices::LibraryMissing& e) {
        MsgBox("Erro ao Comunicar com impressora fiscal Quick.\r\nA dll de comunicação DLLG2.dll não está instalada neste computador!",
               vbCritical, kTituloComunicacao);
        logaErro("EcfQuickIniciaDriver", e.number(), e.description());
        gHandleDriverQuick = -1;
        return false;
    }
}

bool EcfQuickEncerraDriver()
{
    if (DLLG2_EncerraDriver(gHandleDriverQuick) >= 0) return true;
    MsgBox("Não foi possível fechar a comunicaçao com a ECF Quick.", vbCritical, kTituloComunicacao);
    return false;
}

bool EcfQuickLimpaParametro()
{
    const int r = DLLG2_LimpaParametros(gHandleDriverQuick);
    if (r >= 0) return true;
    MsgBox("provável erro. xRetorno=" + QString::number(r));
    return false;
}

bool EcfQuickAdicionaParametro(const QString& nome, const QString& valorTexto, int tipo)
{
    DLLG2_AdicionaParametro(gHandleDriverQuick, nome, valorTexto, tipo);
    return true;
}

bool EcfQuickExecutaComando(const QString& comando)
{
    const int r = DLLG2_ExecutaComando(gHandleDriverQuick, comando);
    if (r == 1) return true;
    MsgBox("Erro ao executar comando na ECF Quick.\r\nComando=" + comando + "\r\nErro=" + QString::number(r), vbCritical,
           kTituloComunicacao);
    return false;
}

int EcfQuickObtemCodigoErro() { return DLLG2_ObtemCodigoErro(gHandleDriverQuick); }

QString EcfQuickObtemRetornos()
{
    const QString r = DLLG2_ObtemRetornos(gHandleDriverQuick);
    if (r.startsWith("ValorData")) return r.mid(11, 10);
    if (r.startsWith("ValorHora")) return r.mid(11, 8);
    if (r.startsWith("ValorInteiro")) return r.mid(13);
    if (r.startsWith("ValorTexto")) return r.mid(11);
    if (r.startsWith("ValorNumericoIndicador")) return r.mid(23, 1);
    if (r.startsWith("ValorMoeda")) return r.mid(11);
    return r;
}

bool EcfQuickAbreCupomFiscal(const QString& nome, const QString& endereco, const QString& identificacao)
{
    return Executa("EcfQuickAbreCupomFiscal",
                   {{"NomeConsumidor", nome.left(30), 7, !nome.isEmpty()},
                    {"EnderecoConsumidor", endereco.left(80), 7, !endereco.isEmpty()},
                    {"IdConsumidor", identificacao.left(29), 7, !identificacao.isEmpty()}},
                   "AbreCupomFiscal", false);
}

bool EcfQuickVendeItem(bool aliquotaIcms, int codAliquota, int codDepartamento, const QString& codProduto,
                       const QString& nomeDepartamento, const QString& nomeProduto, Currency percentual, Currency preco,
                       Currency quantidade, const QString& unidade)
{
    return Executa("EcfQuickVendeItem",
                   {{"AliquotaICMS", flag(aliquotaIcms), 0},
                    {"CodAliquota", QString::number(codAliquota), 4},
                    {"CodDepartamento", QString::number(codDepartamento), 0},
                    {"CodProduto", codProduto, 7},
                    {"NomeDepartamento", nomeDepartamento, 7, !nomeDepartamento.isEmpty()},
                    {"NomeProduto", nomeProduto, 7},
                    {"PercentualAliquota", valor(percentual), 6, percentual > Currency()},
                    {"PrecoUnitario", valor(preco), 6},
                    {"Quantidade", valor(quantidade), 6},
                    {"Unidade", unidade, 7}},
                   "VendeItem", true);
}

bool EcfQuickAcresceItemFiscal(int numItem, bool cancelar, Currency acrescimo, Currency desconto)
{
    return Executa("EcfQuickAcresceItemFiscal",
                   {{"Cancelar", flag(cancelar), 0},
                    {"NumItem", QString::number(numItem), 4},
                    {"ValorAcrescimo", valor(desconto > Currency() ? -desconto : acrescimo), 6}},
                   "AcresceItemFiscal", true);
}

bool EcfQuickCancelaItemFiscal(int numItem)
{
    return Executa("EcfQuickCancelaItemFiscal", {{"NumItem", QString::number(numItem), 4, numItem > 0}},
                   "CancelaItemFiscal", false);
}

bool EcfQuickAcresceSubTotal(bool cancelar, Currency acrescimo, Currency desconto)
{
    return Executa("EcfQuickAcresceSubTotal",
                   {{"Cancelar", flag(cancelar), 0},
                    {"ValorAcrescimo", valor(desconto > Currency() ? -desconto : acrescimo), 6}},
                   "AcresceSubtotal", true);
}

bool EcfQuickPagaCupom(int codMeio, const QString& nomeMeio, const QString& textoAdicional, Currency v)
{
    return Executa("EcfQuickPagaCupom",
                   {{"CodMeioPagamento", QString::number(codMeio), 0, nomeMeio.isEmpty()},
                    {"NomeMeioPagamento", nomeMeio, 7, !nomeMeio.isEmpty()},
                    {"TextoAdicional", textoAdicional.left(80), 7},
                    {"Valor", valor(v), 6}},
                   "PagaCupom", true);
}

bool EcfQuickEncerraDocumento(const QString& operador, const QString& textoPromocional)
{
    return Executa("EcfQuickEncerraDocumento",
                   {{"Operador", operador, 7, !operador.isEmpty()},
                    {"TextoPromocional", textoPromocional.left(492), 7, !textoPromocional.isEmpty()}},
                   "EncerraDocumento", true);
}

bool EcfQuickCancelaCupom() { return Executa("EcfQuickCancelaCupom", {}, "CancelaCupom", false); }

bool EcfQuickImprimeTexto(const QString& texto)
{
    return Executa("EcfQuickImprimeTexto", {{"TextoLivre", texto.left(492), 7}}, "ImprimeTexto", false);
}

bool EcfQuickDefineGerencial(const QString& nome)
{
    return Executa("EcfQuickDefineGerencial",
                   {{"NomeGerencial", nome, 7, !nome.isEmpty()}, {"DescricaoGerencial", nome, 7, !nome.isEmpty()}},
                   "DefineGerencial", false, Teste::SemMensagemAcima);
}

bool EcfQuickAbreGerencial(const QString& nome)
{
    return Executa("EcfQuickAbreGerencial", {{"NomeGerencial", nome, 7, !nome.isEmpty()}}, "AbreGerencial", false);
}

bool EcfQuickDefineMeioPagamento(const QString& nome, const QString& descricao, bool permiteVinculado)
{
    return Executa("EcfQuickDefineMeioPagamento",
                   {{"NomeMeioPagamento", nome.left(16), 7},
                    {"DescricaoMeioPagamento", descricao.left(80), 7},
                    {"PermiteVinculado", flag(permiteVinculado), 0}},
                   "DefineMeioPagamento", true);
}

bool EcfQuickLeMeioPagamento(const QString& nome)
{
    return Executa("EcfQuickLeMeioPagamento", {{"NomeMeioPagamento", nome, 7}}, "LeMeioPagamento", true,
                   Teste::MeioPagamento);
}

bool EcfQuickLeituraX() { return Executa("EcfQuickLeituraX", {{"Destino", "I", 7}}, "EmiteLeituraX", true); }

bool EcfQuickReducaoZ()
{
    // A Z refused with 8092 is sent once more with no parameter.
    gHandleDriverQuick = -1;
    try {
        if (!EcfQuickIniciaDriver()) return false;
        if (!EcfQuickLimpaParametro()) {
            EcfQuickEncerraDriver();
            return false;
        }
        EcfQuickAdicionaParametro("Hora", kvt::clock::time().toString("hh:mm:ss"), 3);
        if (!EcfQuickExecutaComando("EmiteReducaoZ")) {
            MsgBox("Não foi possível executar comando na ECF Quick.", vbCritical, kTituloComunicacao);
            EcfQuickEncerraDriver();
            return false;
        }
        int codigo = EcfQuickObtemCodigoErro();
        if (codigo == 8092) {
            if (!EcfQuickLimpaParametro()) {
                EcfQuickEncerraDriver();
                return false;
            }
            if (!EcfQuickExecutaComando("EmiteReducaoZ")) {
                EcfQuickEncerraDriver();
                return false;
            }
            // The printer prints the reduction before it answers for it.
            kvt::clock::wait(20000);
            codigo = EcfQuickObtemCodigoErro();
        }
        if (codigo > 0)
            MsgBox("Erro de retorno ao executar comando na ECF Quick.\r\nErro n.:" + QString::number(codigo), vbCritical,
                   "Erro de Retorno!");
        EcfQuickEncerraDriver();
        return codigo <= 0;
    } catch (const kvt::devices::LibraryMissing& e) {
        fechaDriverNoErro();
        logaErro("EcfQuickReducaoZ", e.number(), e.description());
        return false;
    }
}

bool EcfQuickAcertaHorarioVerao()
{
    return Executa("EcfQuickAcertaHorarioVerao", {}, "AcertaHorarioVerao", false, Teste::SemMensagemAcima);
}

bool EcfQuickEmiteMemoriaFiscal(const QDate& dataInicial, const QDate& dataFinal, const QString& destino,
                                bool simplificada)
{
    return Executa("EcfQuickEmiteMemoriaFiscal",
                   {{"DataInicial", data(dataInicial), 2},
                    {"DataFinal", data(dataFinal), 2},
                    {"Destino", destino, 7},
                    {"LeituraSimplificada", simplificada ? "true" : "false", 0}},
                   "EmiteLeituraMF", true, Teste::MemoriaFiscal);
}

bool EcfQuickAbreGaveta()
{
    return Executa("EcfQuickAbreGaveta", {{"TempoAcionamentoGaveta", "10", 4}}, "AbreGaveta", true);
}

QString EcfQuickBuscaData()
{
    QString v;
    return Executa("EcfQuickBuscaData", {{"NomeData", "Data", 7}}, "LeData", true, Teste::Normal, &v) ? v : QString();
}

QString EcfQuickBuscaHora()
{
    QString v;
    return Executa("EcfQuickBuscaHora", {{"NomeHora", "Hora", 7}}, "LeHora", true, Teste::Normal, &v) ? v : QString();
}

namespace {

// The register read of the driver; its steps are counted in `fase` (1 start, 2 clear, 3 register,
// 4 command, 5 error code, 6 value, 7 close). Unexpected errors are left to the caller.
QString leRegistrador(const QString& registrador, int& fase)
{
    gHandleDriverQuick = -1;
    fase = 1;
    if (!EcfQuickIniciaDriver()) return {};
    fase = 2;
    if (!EcfQuickLimpaParametro()) {
        EcfQuickEncerraDriver();
        return {};
    }
    fase = 3;
    QString comando = "LeRegistrador";
    comando = comando.leftJustified(20);
    if (DLLG2_Registrador(gHandleDriverQuick, registrador, comando, 20) != 0) {
        EcfQuickEncerraDriver();
        return {};
    }
    QString c = comando;
    while (c.endsWith(' ')) c.chop(1);
    c.chop(1);
    fase = 4;
    if (!EcfQuickExecutaComando(c)) {
        EcfQuickEncerraDriver();
        return {};
    }
    fase = 5;
    const int codigo = EcfQuickObtemCodigoErro();
    QString v;
    fase = 6;
    if (codigo <= 0) v = EcfQuickObtemRetornos();
    else
        MsgBox("Erro de retorno ao executar comando na ECF Quick.\r\nErro n.:" + QString::number(codigo), vbCritical,
               "Erro de Retorno!");
    fase = 7;
    EcfQuickEncerraDriver();
    return v;
}

// What is left of the indicator word after the subtractions (the last one, of 256, only when
// asked); the word is read as its register's integer, an empty answer being 0.
int restoIndicadores(bool ateDuzentosECinquentaESeis, const QString& rotina)
{
    int fase = 0;
    try {
        int v = leRegistrador("Indicadores", fase).toInt();
        fase = 8;
        for (int n : {16384, 8192, 4096, 2048, 1024, 512})
            if (v >= n) v -= n;
        if (ateDuzentosECinquentaESeis && v >= 256) v -= 256;
        return v;
    } catch (const kvt::devices::LibraryMissing& e) {
        fechaDriverNoErro();
        logaErro(rotina, e.number(), e.description(), fase);
        return 0;
    }
}

}  // namespace

QString EcfQuickLeRegistrador(const QString& registrador, const QString&, int)
{
    int fase = 0;
    try {
        return leRegistrador(registrador, fase);
    } catch (const kvt::devices::LibraryMissing& e) {
        logaErro("EcfQuickLeRegistrador", e.number(), e.description());
        return {};
    }
}

bool EcfQuickSemPapel() { return restoIndicadores(false, "EcfQuickSemPapel") >= 256; }

bool EcfQuickReducaoZPendente() { return restoIndicadores(true, "EcfQuickReducaoZPendente") >= 128; }

QDate EcfQuickDataReducaoZ()
{
    QDate d = kvt::clock::today().addDays(-1);
    const QString t = EcfQuickLeRegistrador("DadosUltimaReducaoZ", "String", 7);
    QString dia, mes, ano;
    if (t.size() > 577) {
        dia = t.mid(572, 2); mes = t.mid(574, 2); ano = t.mid(576, 2);
    } else if (t.size() == 470) {
        dia = t.mid(463, 2); mes = t.mid(465, 2); ano = t.mid(467, 2);
    }
    const QDate lida = QDate::fromString(dia + "/" + mes + "/20" + ano, "dd/MM/yyyy");
    return lida.isValid() ? lida : d;
}

bool EcfQuickSetaArquivoLog()
{
    gHandleDriverQuick = -1;
    try {
        if (!EcfQuickIniciaDriver()) return false;
        DLLG2_DefineArquivoLog(gHandleDriverQuick, "C:\\Ecf_Quick.log");
        EcfQuickEncerraDriver();
        return true;
    } catch (const kvt::devices::LibraryMissing& e) {
        logaErro("EcfQuickSetaArquivoLog", e.number(), e.description());
        return false;
    }
}

QString EcfQuickObtemNomeLog()
{
    gHandleDriverQuick = -1;
    try {
        if (!EcfQuickIniciaDriver()) return {};
        const QString nome = DLLG2_ObtemNomeLog(gHandleDriverQuick);
        EcfQuickEncerraDriver();
        return nome;
    } catch (const kvt::devices::LibraryMissing& e) {
        logaErro("EcfQuickObtemNomeLog", e.number(), e.description());
        return {};
    }
}

// The Ato COTEPE 17/04 files of the QUICK printer, one a day, through the driver's file generator.
void GeraCat52DataRegis()
{
    const QString pasta = QStringLiteral("C:\\Vb5\\Kvt\\");
    try {
        QString porta = LeIni("CUPOM FISCAL", "Porta ECF", "c:\\Varneto.Net\\kvt.ini");
        if (porta.isEmpty()) porta = QStringLiteral("COM1");
        const QString inicial = kvt::ui::InputBox("Informe a Data inicial no formato dd/mm/yyyy.", "Data Inicial!");
        if (!EhData(inicial)) return;
        const QString final_ = kvt::ui::InputBox("Informe a Data final no formato dd/mm/yyyy.", "Data Final!");
        if (!EhData(final_)) return;
        const int soma = kvt::ui::InputBox("Informe o número a ser somado nas Datas.", "Número a Somar nas Datas!", "0")
                             .trimmed().toInt();
        const QString resultado = pasta + "LEITURAMFD.FMT";
        for (QDate d = LeData(inicial); d <= LeData(final_); d = d.addDays(1)) {
            const QString arquivo = pasta + "Data\\" + "DT3202." + DigitoAlfanumerico(d.day())
                                    + DigitoAlfanumerico(d.month()) + DigitoAlfanumerico(d.year() % 100);
            kvt::devices::dllg2::Gera_AtoCotepe1704(porta, "3202DT", arquivo, d.addDays(soma).toString("dd/MM/yyyy"));
            if (!kvt::paths::exists(resultado)) {
                kvt::ui::MsgBox("Erro do verificar FMT\r\nData " + d.toString("dd/MM/yyyy"), kvt::ui::vbCritical,
                                "Erro ao Verificar Cat52 FMT");
                continue;
            }
            const QString txt = kvt::paths::toLocal(arquivo + ".TXT");
            QFile::remove(txt);
            QFile::copy(kvt::paths::toLocal(resultado), txt);
            if (!QFile::exists(txt))
                kvt::ui::MsgBox("Erro do copiar arquivo mft\r\nData " + d.toString("dd/MM/yyyy"), kvt::ui::vbCritical,
                                "Erro ao Copiar Cat52 FMT");
        }
        kvt::ui::MsgBox("Processamento da Geração do Cat52 concluída com sucesso!", kvt::ui::vbInformation,
                        "Geração do Cat52 Concluída!");
    } catch (const std::exception&) {
        kvt::ui::MsgBox(" - GeraCat52DataRegis: Erro ao Gerar Cat52");
    }
}
