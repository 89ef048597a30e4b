#include "devices/tef_sim.h"

#include "devices/dllg2.h"

#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/profile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace kvt::devices {

namespace {

struct Estado {
    QList<tef_sim::RespostaTef> fila;
    QList<tef_sim::ChamadaTef> chamadas;
    QList<qint32> confirmadas;
    QList<qint32> desfeitas;
};

Estado& estado()
{
    static Estado e;
    return e;
}

void registra(const QString& operacao, QVariantList argumentos)
{
    estado().chamadas.append({operacao, std::move(argumentos)});
}

QString local(const QString& caminho) { return kvt::paths::toLocal(caminho); }

QByteArray le(const QString& caminho)
{
    QFile f(local(caminho));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The client's files are owner-only: a reply carries the card's data.
bool grava(const QString& caminho, const QStringList& linhas)
{
    const QString arquivo = local(caminho);
    kvt::paths::makeFolder(kvt::paths::toWindows(QFileInfo(arquivo).absolutePath()));
    QString texto;
    for (const QString& l : linhas) texto += l + QStringLiteral("\r\n");
    return kvt::files::writeWhole(arquivo, kvt::codec::toWindows1252(texto));
}

void apaga(const QString& caminho) { QFile::remove(local(caminho)); }

// --- The script file ----------------------------------------------------------------------

struct Bloco {
    QString operacao;   // "*": any
    tef_sim::RespostaTef resposta;
};

QList<Bloco> leRoteiro()
{
    QList<Bloco> blocos;
    const QString texto = kvt::codec::fromWindows1252(le(tef_sim::kArquivoRoteiro));
    if (texto.isEmpty()) return blocos;
    Bloco atual;
    bool aberto = false;
    auto fecha = [&] {
        if (aberto) blocos.append(atual);
        atual = {};
        aberto = false;
    };
    for (QString linha : texto.split(QLatin1Char('\n'))) {
        if (linha.endsWith(QLatin1Char('\r'))) linha.chop(1);
        if (linha.trimmed().startsWith(QLatin1Char('#'))) continue;
        if (linha.trimmed().isEmpty()) {
            fecha();
            continue;
        }
        if (!aberto) {
            const QStringList p = linha.simplified().split(QLatin1Char(' '));
            atual.operacao = p.value(0);
            atual.resposta.operacao = atual.operacao == u"*" ? QString() : atual.operacao;
            atual.resposta.aprovada = p.value(1).toUpper() != u"RECUSADA";
            for (const QString& extra : p.mid(2)) {
                if (extra.toUpper() == u"PENDENTE") atual.resposta.pendente = true;
                if (extra.toUpper().startsWith(u"DESCONTO=")) {
                    const auto d = kvt::Currency::parseBR(extra.mid(9));
                    if (d) atual.resposta.desconto = *d;
                }
            }
            aberto = true;
            continue;
        }
        atual.resposta.campos << linha;
    }
    fecha();
    return blocos;
}

// The next block for the operation, in turn from the kept position.
std::optional<tef_sim::RespostaTef> doRoteiro(const QString& operacao)
{
    const QList<Bloco> blocos = leRoteiro();
    if (blocos.isEmpty()) return std::nullopt;
    const int inicio = QString::fromLatin1(le(tef_sim::kPosicaoRoteiro)).trimmed().toInt();
    for (int i = 0; i < blocos.size(); ++i) {
        const int n = (inicio + i) % blocos.size();
        const Bloco& b = blocos[n];
        if (b.operacao != u"*" && b.operacao.compare(operacao, Qt::CaseInsensitive) != 0) continue;
        grava(tef_sim::kPosicaoRoteiro, {QString::number((n + 1) % blocos.size())});
        return b.resposta;
    }
    return std::nullopt;
}

// The plain approval of an unscripted payment: a VISA credit card.
tef_sim::RespostaTef aprovacaoPadrao(qint32 transacao)
{
    tef_sim::RespostaTef r;
    const qint32 n = transacao > 0 ? transacao : 1;
    r.campos = {QStringLiteral("010-000 = CIELO"),
                QStringLiteral("012-000 = %1").arg(n % 1000000, 6, 10, QLatin1Char('0')),
                QStringLiteral("013-000 = %1").arg((n * 7919) % 1000000, 6, 10, QLatin1Char('0')),
                QStringLiteral("VISA"), QStringLiteral("CREDITO A VISTA")};
    return r;
}

tef_sim::RespostaTef proximaResposta(const QString& operacao, qint32 transacao = 0)
{
    auto& fila = estado().fila;
    for (int i = 0; i < fila.size(); ++i) {
        if (fila[i].operacao.isEmpty() || fila[i].operacao == operacao) return fila.takeAt(i);
    }
    if (auto r = doRoteiro(operacao)) return *r;
    return aprovacaoPadrao(transacao);
}

// --- Pending transactions ------------------------------------------------------------------

struct Pendente {
    cTef::Pendencia p;
    bool perdeConfirmacao = false;
};

std::optional<Pendente> lePendente()
{
    const QString texto = kvt::codec::fromWindows1252(le(tef_sim::kArquivoPendente));
    if (texto.isEmpty()) return std::nullopt;
    Pendente r;
    for (QString linha : texto.split(QLatin1Char('\n'))) {
        linha = linha.trimmed();
        const int igual = linha.indexOf(QLatin1Char('='));
        if (igual < 0) continue;
        const QString chave = linha.left(igual), valor = linha.mid(igual + 1);
        if (chave == u"Transacao") r.p.transacao = valor.toInt();
        else if (chave == u"Cupom") r.p.cupom = valor.toInt();
        else if (chave == u"Valor") r.p.valorRecebido = valor;
        else if (chave == u"Rede") r.p.rede = valor;
        else if (chave == u"Data") r.p.data = QDate::fromString(valor, QStringLiteral("yyyy-MM-dd"));
        else if (chave == u"PerdeConfirmacao") r.perdeConfirmacao = valor == u"1";
    }
    if (r.p.transacao == 0) return std::nullopt;
    return r;
}

void gravaPendente(const Pendente& r)
{
    grava(tef_sim::kArquivoPendente,
          {QStringLiteral("Transacao=") + QString::number(r.p.transacao), QStringLiteral("Cupom=") + QString::number(r.p.cupom),
           QStringLiteral("Valor=") + r.p.valorRecebido, QStringLiteral("Rede=") + r.p.rede,
           QStringLiteral("Data=") + r.p.data.toString(QStringLiteral("yyyy-MM-dd")),
           QStringLiteral("PerdeConfirmacao=") + (r.perdeConfirmacao ? QStringLiteral("1") : QStringLiteral("0"))});
}

// A transaction left pending is undone before the client does anything else.
void desfazPendente()
{
    if (auto p = lePendente()) {
        apaga(tef_sim::kArquivoPendente);
        estado().desfeitas.append(p->p.transacao);
    }
}

const QRegularExpression& chaveCampo()
{
    static const QRegularExpression re(QStringLiteral("^\\d{3}-\\d{3} = "));
    return re;
}

// The reply copy of a payment, and the pending transaction of an approval.
int paga(qint32 transacao, qint32 cupom, const QString& valorRecebido, const QString& rede,
         const tef_sim::RespostaTef& r)
{
    desfazPendente();
    QStringList linhas;
    linhas << QStringLiteral("000-000 = CRT") << QStringLiteral("001-000 = ") + QString::number(transacao)
           << QStringLiteral("002-000 = ") + QString::number(cupom);
    const auto valor = kvt::Currency::parseBR(valorRecebido);
    linhas << QStringLiteral("003-000 = ") +
                  QString::number(valor ? (*valor * kvt::Currency(100)).round(0, kvt::Rounding::HalfAwayFromZero).toInt64() : 0);
    linhas << QStringLiteral("009-000 = ") + (r.aprovada ? QStringLiteral("0") : QStringLiteral("FF"));
    if (!r.aprovada) linhas << QStringLiteral("030-000 = TRANSACAO NEGADA");
    int recibo = 0;
    for (const QString& c : r.campos) {
        if (chaveCampo().match(c).hasMatch()) linhas << c;
        else linhas << QStringLiteral("029-%1 = ").arg(++recibo, 3, 10, QLatin1Char('0')) + c;
    }
    linhas << QStringLiteral("999-999 = 0");
    grava(tef_sim::kArquivoResposta, linhas);
    if (!r.aprovada) return 0;
    Pendente p;
    p.p = {transacao, cupom, valorRecebido, rede, kvt::clock::today()};
    p.perdeConfirmacao = r.pendente;
    gravaPendente(p);
    return -1;
}

// On a QUICK printer the client itself pays the open coupon with the card and ends it, then
// prints its card receipt as a linked receipt, which it leaves open for the screen to end. A
// printer that refuses a step is left as it stands: the screen reads its state.
void pagaNaImpressoraQuick(qint32 cupom, const QString& valorRecebido, const QString& desconto)
{
    if (kvt::profile::read(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Impressora Fiscal"),
                           QStringLiteral("c:\\Varneto.Net\\kvt.ini")) != u"QUICK")
        return;
    namespace g = dllg2;
    const int h = g::DLLG2_IniciaDriver(QStringLiteral("COM1"));
    if (h < 0) return;
    auto executa = [h](const QString& comando, const QList<std::pair<QString, QString>>& parametros) {
        g::DLLG2_LimpaParametros(h);
        for (const auto& [nome, valor] : parametros) g::DLLG2_AdicionaParametro(h, nome, valor, 7);
        return g::DLLG2_ExecutaComando(h, comando) == 1 && g::DLLG2_ObtemCodigoErro(h) <= 0;
    };
    const QString forma = QStringLiteral("Cartao Credito");
    const auto abatimento = kvt::Currency::parseBR(desconto.trimmed());
    bool ok = true;
    if (abatimento && *abatimento > kvt::Currency())
        ok = executa(QStringLiteral("AcresceSubtotal"), {{QStringLiteral("ValorAcrescimo"), (-*abatimento).toBR(2, false)}});
    ok = ok && executa(QStringLiteral("PagaCupom"), {{QStringLiteral("NomeMeioPagamento"), forma},
                                                      {QStringLiteral("Valor"), valorRecebido.trimmed()}});
    ok = ok && executa(QStringLiteral("EncerraDocumento"), {});
    ok = ok && executa(QStringLiteral("AbreCreditoDebito"), {{QStringLiteral("NomeMeioPagamento"), forma},
                                                              {QStringLiteral("Valor"), valorRecebido.trimmed()},
                                                              {QStringLiteral("COO"), QString::number(cupom)}});
    if (ok) {
        QStringList recibo;
        for (const QString& linha : kvt::codec::fromWindows1252(le(tef_sim::kArquivoResposta)).split(QStringLiteral("\r\n")))
            if (linha.startsWith(QStringLiteral("029-"))) recibo << linha.mid(linha.indexOf(u'=') + 1).trimmed();
        if (recibo.isEmpty()) recibo << QStringLiteral("TRANSACAO APROVADA");
        executa(QStringLiteral("ImprimeTexto"), {{QStringLiteral("TextoLivre"), recibo.join(u'\n')}});
    }
    g::DLLG2_EncerraDriver(h);
}

}  // namespace

cTef::cTef() = default;
cTef::~cTef() = default;

bool cTef::IniciaTef()
{
    registra(QStringLiteral("IniciaTef"), {});
    desfazPendente();
    return true;
}

bool cTef::FuncaoAdministrativa(qint32 transacao, int modoTef, const QString& rede, int linhasEntreVias)
{
    registra(QStringLiteral("FuncaoAdministrativa"), {transacao, modoTef, rede, linhasEntreVias});
    return proximaResposta(QStringLiteral("FuncaoAdministrativa")).aprovada;
}

bool cTef::AtualizaPrecoTicketCar()
{
    registra(QStringLiteral("AtualizaPrecoTicketCar"), {});
    return proximaResposta(QStringLiteral("AtualizaPrecoTicketCar")).aprovada;
}

bool cTef::CancelaTransacao(qint32 transacao, int modoTef, const QString& rede)
{
    registra(QStringLiteral("CancelaTransacao"), {transacao, modoTef, rede});
    return proximaResposta(QStringLiteral("CancelaTransacao")).aprovada;
}

kvt::Currency cTef::ConsultaCartaoDesconto(qint32 transacao, qint32 cupom, const QString& valorRecebido,
                                           int modoTef, const QString& itens, int linhasEntreVias,
                                           const QString& linhaFuncionario)
{
    registra(QStringLiteral("ConsultaCartaoDesconto"),
             {transacao, cupom, valorRecebido, modoTef, itens, linhasEntreVias, linhaFuncionario});
    return proximaResposta(QStringLiteral("ConsultaCartaoDesconto")).desconto;
}

void cTef::Pagamento(qint32 transacao, qint32 cupom, const QString& valorRecebido, const QString& desconto,
                     int modoTef, const QString& rede, bool cheque, const QString& cpfCnpj,
                     const QString& nomeCliente, const QString& observacao, const QString& textoComprovante,
                     int linhasEntreVias, const QString& linhaFuncionario, bool cartaoDesconto, int& resposta)
{
    registra(QStringLiteral("Pagamento"),
             {transacao, cupom, valorRecebido, desconto, modoTef, rede, cheque, cpfCnpj, nomeCliente, observacao,
              textoComprovante, linhasEntreVias, linhaFuncionario, cartaoDesconto});
    resposta = paga(transacao, cupom, valorRecebido, rede, proximaResposta(QStringLiteral("Pagamento"), transacao));
    if (resposta == -1) pagaNaImpressoraQuick(cupom, valorRecebido, desconto);
}

void cTef::PagamentoItens(qint32 transacao, qint32 cupom, const QString& valorRecebido, const QString& desconto,
                          int modoTef, const QString& itens, bool opcao, int numeroOpcao,
                          const QString& contadorNaoFiscal, const QString& cpfCnpj, const QString& nomeCliente,
                          const QString& observacao, const QString& textoComprovante, int linhasEntreVias,
                          const QString& linhaFuncionario, int& resposta)
{
    registra(QStringLiteral("PagamentoItens"),
             {transacao, cupom, valorRecebido, desconto, modoTef, itens, opcao, numeroOpcao, contadorNaoFiscal,
              cpfCnpj, nomeCliente, observacao, textoComprovante, linhasEntreVias, linhaFuncionario});
    resposta = paga(transacao, cupom, valorRecebido, QStringLiteral("TCSMART"),
                    proximaResposta(QStringLiteral("PagamentoItens"), transacao));
    if (resposta == -1) pagaNaImpressoraQuick(cupom, valorRecebido, desconto);
}

cTef::Pendencia cTef::TransacaoPendente() const
{
    const auto p = lePendente();
    return p ? p->p : Pendencia{};
}

bool cTef::ConfirmaTransacao(qint32 transacao)
{
    registra(QStringLiteral("ConfirmaTransacao"), {transacao});
    auto p = lePendente();
    if (!p || p->p.transacao != transacao) return false;
    if (p->perdeConfirmacao) {
        p->perdeConfirmacao = false;
        gravaPendente(*p);
        return false;
    }
    apaga(tef_sim::kArquivoPendente);
    estado().confirmadas.append(transacao);
    return true;
}

bool cTef::DesfazTransacao(qint32 transacao)
{
    registra(QStringLiteral("DesfazTransacao"), {transacao});
    const auto p = lePendente();
    if (!p || p->p.transacao != transacao) return false;
    apaga(tef_sim::kArquivoPendente);
    estado().desfeitas.append(transacao);
    return true;
}

namespace tef_sim {

void programa(const RespostaTef& resposta) { estado().fila.append(resposta); }

void limpa()
{
    estado() = {};
}

QList<ChamadaTef> chamadas() { return estado().chamadas; }
QList<qint32> confirmadas() { return estado().confirmadas; }
QList<qint32> desfeitas() { return estado().desfeitas; }

}  // namespace tef_sim

}  // namespace kvt::devices
