#include "fiscal/mapa_resumo_cat52.h"

#include "platform/codec.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <limits>
#include <optional>

namespace kvt::fiscal {

namespace {

// A file the run cannot go on with: missing, unreadable, a record that lacks a field it needs, or
// a file that ends before its day is whole (`detalhe` then names the file and the line).
struct FalhaCat52 {
    QString detalhe;
};

// The figures of one file; each file starts them at zero.
struct FigurasDia {
    Currency gt, vendaBruta, acrescimo, cancelamento, desconto, substituicao, isentas, naoIncidencia,
        icms12, icms17;
    QDate dataMovimento;
    // Every sales totalizer of the day's Redução Z by its code (taxed at any rate, substituted,
    // exempt, non-incidence), a later line of a code replacing the earlier.
    QMap<QString, Currency> totalizadores;
};

// What carries over from one file to the next.
struct Continuacao {
    int ecf = 0;
    int cooFinal = 0;
    int cro = 0;
};

// Positions count from 1, both ends included; a line too short for the field has no such field.
std::optional<QString> campo(const QString& linha, int de, int ate)
{
    if (linha.size() < ate) return std::nullopt;
    return linha.mid(de - 1, ate - de + 1);
}

qint64 numero(const QString& linha, int de, int ate)
{
    const std::optional<QString> c = campo(linha, de, ate);
    if (!c) throw FalhaCat52{};
    const QString t = c->trimmed();
    // A field present but blank is zero, as every reader of these files takes it.
    if (t.isEmpty()) return 0;
    for (const QChar ch : t)
        if (ch < u'0' || ch > u'9') throw FalhaCat52{};
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok) throw FalhaCat52{};
    return n;
}

int inteiro(const QString& linha, int de, int ate)
{
    const qint64 n = numero(linha, de, ate);
    if (n > std::numeric_limits<int>::max()) throw FalhaCat52{};
    return int(n);
}

// Amounts are written in cents.
Currency centavos(const QString& linha, int de, int ate)
{
    const qint64 n = numero(linha, de, ate);
    if (n > std::numeric_limits<qint64>::max() / 100) throw FalhaCat52{};
    return Currency::fromRaw(n * 100);
}

QDate dataAnoMesDia(const QString& linha, int de, int ate)
{
    const std::optional<QString> c = campo(linha, de, ate);
    if (!c) throw FalhaCat52{};
    const QDate d = QDate::fromString(*c, QStringLiteral("yyyyMMdd"));
    if (!d.isValid()) throw FalhaCat52{};
    return d;
}

bool codigo(const QString& linha, int de, int ate, const QString& texto)
{
    const std::optional<QString> c = campo(linha, de, ate);
    return c && *c == texto;
}

void leE13(const QString& linha, FigurasDia& f)
{
    Currency* destino = nullptr;
    if (codigo(linha, 53, 54, QStringLiteral("AT"))) destino = &f.acrescimo;
    else if (codigo(linha, 53, 57, QStringLiteral("Can-T"))) destino = &f.cancelamento;
    else if (codigo(linha, 53, 54, QStringLiteral("DT"))) destino = &f.desconto;
    else if (codigo(linha, 53, 54, QStringLiteral("F1"))) destino = &f.substituicao;
    else if (codigo(linha, 53, 54, QStringLiteral("I1"))) destino = &f.isentas;
    else if (codigo(linha, 53, 54, QStringLiteral("N1"))) destino = &f.naoIncidencia;
    else if (codigo(linha, 55, 57, QStringLiteral("T12"))) destino = &f.icms12;
    else if (codigo(linha, 55, 57, QStringLiteral("T17"))) destino = &f.icms17;
    if (destino) *destino = centavos(linha, 60, 72);
    // The sales totalizers: "nnT1700" / "nnS0500" of a rate, "F1", "I1", "N1" (and the service
    // ones, "FS1" ...).
    const std::optional<QString> c = campo(linha, 53, 59);
    if (!c) return;
    static const QRegularExpression vendas(QStringLiteral("^(\\d\\d[TS]\\d{4}|[FIN]S?\\d)\\s*$"));
    if (vendas.match(*c).hasMatch()) f.totalizadores[c->trimmed()] = centavos(linha, 60, 72);
}

// The local file of a name built from the chosen one; the drive folders match names without
// regard to case, as the files came from Windows.
QString arquivoLocal(const QString& caminho)
{
    if (QFileInfo::exists(caminho)) return caminho;
    const QString windows = kvt::paths::toWindows(caminho);
    return windows.isEmpty() ? caminho : kvt::paths::toLocal(windows);
}

FigurasDia leArquivo(const QString& caminho, Continuacao& c, QString& ultimaLinha)
{
    QFile arquivo(arquivoLocal(caminho));
    if (!arquivo.open(QIODevice::ReadOnly)) throw FalhaCat52{};
    const QByteArray bytes = arquivo.readAll();
    if (arquivo.error() != QFileDevice::NoError) throw FalhaCat52{};
    arquivo.close();

    // Read into a copy first: what carries over to the next day changes only with a whole file.
    Continuacao lida = c;
    FigurasDia f;
    const QStringList linhas = kvt::codec::fromWindows1252(bytes).split(u'\n');
    int numeroLinha = 0, ultimaNumero = 0;
    bool temZ = false, temTotaisDoZ = false;
    for (QString linha : linhas) {
        ++numeroLinha;
        if (linha.endsWith(u'\r')) linha.chop(1);
        if (linha.isEmpty()) continue;
        ultimaLinha = linha;
        ultimaNumero = numeroLinha;
        const QString tipo = linha.left(3);
        if (tipo == u"E01") {
            lida.ecf = inteiro(linha, 96, 98);
        } else if (tipo == u"E11") {
            f.gt = centavos(linha, 105, 122);
        } else if (tipo == u"E12") {
            lida.cooFinal = inteiro(linha, 53, 58);
            lida.cro = inteiro(linha, 59, 64);
            f.dataMovimento = dataAnoMesDia(linha, 65, 72);
            f.vendaBruta = centavos(linha, 87, 100);
            temZ = true;
        } else if (tipo == u"E13") {
            leE13(linha, f);
            temTotaisDoZ = temTotaisDoZ || temZ;
        }
    }
    const auto incompleto = [&] {
        return FalhaCat52{QStringLiteral("Arquivo incompleto: ") + caminho + QStringLiteral(", linha ") +
                          QString::number(ultimaNumero) + u'.'};
    };
    // The last line without its line end was cut where the file ends.
    if (!bytes.isEmpty() && !bytes.endsWith('\n')) throw incompleto();
    // A day with a grand total has its Redução Z and the Z's totalizers; a file that ends before
    // them lost its end.
    if (f.gt > Currency() && (!temZ || !temTotaisDoZ)) throw incompleto();
    // The day's totalizers make up its sale: a file that lost whole lines of them does not. The
    // printers count surcharges inside the gross sale; a file that counts them apart balances
    // with them added.
    if (f.gt > Currency()) {
        Currency soma;
        for (const Currency& v : f.totalizadores) soma += v;
        const Currency liquida = f.vendaBruta - f.cancelamento - f.desconto;
        if (soma != liquida && soma != liquida + f.acrescimo)
            throw FalhaCat52{QStringLiteral("Os totalizadores parciais do arquivo ") + caminho + QStringLiteral(" somam ") +
                             Format(soma, QStringLiteral("###,###,##0.00")) +
                             QStringLiteral(" e não conferem com a venda bruta do dia menos cancelamentos e descontos: ") +
                             Format(liquida, QStringLiteral("###,###,##0.00")) + u'.'};
    }
    c = lida;
    return f;
}

}  // namespace

QString CodigoDiaCat52(const QDate& dia)
{
    return DigitoAlfanumerico(dia.day()) + DigitoAlfanumerico(dia.month()) + DigitoAlfanumerico(dia.year() % 100);
}

int ZzLoopGravaMapaResumoCat52(cMapaResumo& mapa)
{
    const QString textoInicial =
        kvt::ui::InputBox(QStringLiteral("Informe a Data inicial no formato dd/mm/yyyy."), QStringLiteral("Data Inicial!"));
    if (!EhData(textoInicial)) return 0;
    const QString textoFinal =
        kvt::ui::InputBox(QStringLiteral("Informe a Data final no formato dd/mm/yyyy."), QStringLiteral("Data Final!"));
    if (!EhData(textoFinal)) return 0;
    const QDate dataInicial = LeData(textoInicial);
    const QDate dataFinal = LeData(textoFinal);

    QString ultimaLinha = textoFinal;
    int incluidas = 0;
    try {
        const QString escolhido = kvt::ui::current().openFile(QStringLiteral("Abrir"), QString(), QStringLiteral("*.*"));
        if (escolhido.size() < 12) throw FalhaCat52{};
        const QString nome = escolhido.right(12);
        const QString pasta = escolhido.left(escolhido.size() - 12);
        const QString parteFixa = nome.left(9);
        // A "DR" series carries no grand totalizer of its own: it runs on from the previous sheet.
        const bool serieDr = parteFixa.startsWith(QStringLiteral("DR"));

        Continuacao continua;
        for (QDate dia = dataInicial; dia <= dataFinal; dia = dia.addDays(1)) {
            const FigurasDia f = leArquivo(pasta + parteFixa + CodigoDiaCat52(dia), continua, ultimaLinha);
            if (f.gt <= Currency()) continue;
            const QDate data = f.dataMovimento.isValid() ? f.dataMovimento : dia;

            if (mapa.LocalizarData(gEmpresa, data, continua.ecf)) {
                kvt::ui::MsgBox(QStringLiteral("Reducao Z Existente em ") + data.toString(QStringLiteral("dd/MM/yyyy")));
                continue;
            }
            int numero = 1, cooInicial = 0, contadorZ = 0;
            Currency gtInicial;
            if (mapa.LocalizarUltimoEcf(gEmpresa, continua.ecf, data)) {
                numero = mapa.Numero + 1;
                cooInicial = mapa.ContagemOperacaoFinal + 1;
                gtInicial = mapa.TotalizadorGeralFinal;
                contadorZ = mapa.ContadorReducoesZ;
            }

            mapa.Limpar();
            mapa.Empresa = gEmpresa;
            mapa.Data = data;
            mapa.Numero = numero;
            mapa.ECFNumero = continua.ecf;
            mapa.ContagemOperacaoInicial = cooInicial;
            mapa.ContagemOperacaoFinal = continua.cooFinal;
            mapa.ContagemReinicioOperacao = continua.cro;
            mapa.TotalizadorGeralInicial = gtInicial;
            mapa.TotalizadorGeralFinal = serieDr ? gtInicial + f.vendaBruta : f.gt;
            mapa.CancelamentoItem = f.cancelamento;
            mapa.Desconto = f.desconto;
            mapa.Acrescimo = f.acrescimo;
            mapa.ValorContabil = f.vendaBruta - f.cancelamento - f.desconto;
            mapa.Isentas = f.isentas;
            mapa.NaoIncidencia = f.naoIncidencia;
            mapa.SubstituicaoTributaria = f.substituicao;
            mapa.ICMS12 = f.icms12;
            mapa.ICMS17 = f.icms17;
            // The file gives no figure for the other rates.
            mapa.ICMS3 = mapa.ICMS7 = mapa.ICMS13 = mapa.ICMS19 = mapa.ICMS25 = Currency();
            mapa.ContadorReducoesZ = contadorZ + 1;
            mapa.Observacao1.clear();
            mapa.Observacao2.clear();
            if (mapa.Incluir()) {
                ++incluidas;
            } else {
                kvt::ui::MsgBox(QStringLiteral("Não foi possível incluir o registro do Mapa Resumo!"),
                                kvt::ui::vbInformation, QStringLiteral("Erro de Verificação!"));
            }
        }
    } catch (const FalhaCat52& falha) {
        QString texto = QStringLiteral(" - ZzLoopGravaMapaResumoCat52: Erro ao Gravar o Mapa Resumo") + ultimaLinha;
        if (!falha.detalhe.isEmpty()) texto += u'\n' + falha.detalhe;
        kvt::ui::MsgBox(texto);
    } catch (const CurrencyOverflow&) {
        // Figures that add up past the range of an amount: the day is not written.
        kvt::ui::MsgBox(QStringLiteral(" - ZzLoopGravaMapaResumoCat52: Erro ao Gravar o Mapa Resumo") + ultimaLinha);
    }
    return incluidas;
}

}  // namespace kvt::fiscal
