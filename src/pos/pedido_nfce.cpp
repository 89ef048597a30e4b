#include "pos/pedido_nfce.h"

#include "records/cNumeroNFCe.h"

#include "platform/clock.h"
#include "platform/currency.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "pos/motor_venda.h"
#include "pos/telas_venda.h"
#include "records/cCliente.h"
#include "records/cEmpresa.h"
#include "records/cParametro.h"
#include "records/cFechamentoPendente.h"
#include "records/cSolicitacaoFuncaoNFe.h"
#include "records/solicitacao.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_rede.h"
#include "shell/kvt_requisicoes.h"
#include "shell/kvt_variaveis_globais.h"

#include <QHash>
#include <QRegularExpression>

namespace kvt::pos {

using kvt::ui::MsgBox;

namespace {

// The runtime error of a value that is not a number, as the system numbers and words it.
constexpr int kErroTiposIncompativeis = 13;

// What the refusal message calls the free-text fields a user may have typed.
QString nomeCampo(int chave)
{
    static const QHash<int, QString> nomes{
        {41, QStringLiteral("Firma do emitente")},
        {210, QStringLiteral("Nome")},
        {211, QStringLiteral("Endereço do cliente")},
        {212, QStringLiteral("Bairro do cliente")},
        {213, QStringLiteral("Cidade do cliente")},
        {214, QStringLiteral("Estado do cliente")},
        {215, QStringLiteral("CEP do cliente")},
        {218, QStringLiteral("Telefone do cliente")},
        {219, QStringLiteral("CPF CNPJ")},
        {220, QStringLiteral("Inscrição Estadual do cliente")},
        {222, QStringLiteral("Município do destinatário")},
        {223, QStringLiteral("Texto complementar do cliente")},
        {323, QStringLiteral("CNPJ da empresa")},
        {324, QStringLiteral("UF do emitente")},
        {811, QStringLiteral("Nome do produto")},
        {812, QStringLiteral("Unidade do produto")},
    };
    return nomes.value(chave, QStringLiteral("Campo %1").arg(chave, 3, 10, QLatin1Char('0')));
}

QString tres(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

// A number with the given decimals in the workstation's Brazilian form ("1.234,5678").
QString decimais(Currency v, int casas)
{
    return Format(v, casas == 2 ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0.0000"));
}

// The shortest decimal text of a four-place amount, decimal comma, no grouping ("13,498").
QString plano(Currency v)
{
    QString t = v.toPlainString();
    t.replace(u'.', u',');
    return t;
}

// The closing totalizer the item recording keeps in the line's "Telefone" ("1000,11"); an empty
// column reads 0.
Currency totalizador(const kvt::db::Field& f)
{
    const QString t = f.toString().trimmed();
    if (t.isEmpty()) return Currency();
    const auto v = Currency::parseBR(t);
    if (!v) throw ErroNFCe{kErroTiposIncompativeis, QStringLiteral("Tipos incompatíveis")};
    return *v;
}

QString parametroNFCe(const QString& nome)
{
    cParametro p;
    return p.LocalizarNome(gEmpresa, nome) ? p.ValorTexto : QString();
}

void recusaPedido(const PedidoNFCe& pedido)
{
    CriaLogCupom(QStringLiteral("[NFCE] Pedido não gravado: ") + pedido.recusa());
    MsgBox(QStringLiteral("Não foi possível gerar NFC-e. \r\n") + pedido.recusa(), kvt::ui::vbCritical,
           QStringLiteral("Erro Grave!"));
}

void contaFalha(const ErroNFCe& e)
{
    CriaLogCupom(QStringLiteral("[NFCE] Erro EnviaDadosParaNFCe: Erro=") + QString::number(e.numero) +
                 QStringLiteral(" - ") + e.descricao);
    MsgBox(QStringLiteral("Não foi possível gerar NFC-e. \r\n") + e.descricao, kvt::ui::vbCritical,
           QStringLiteral("Erro Grave!"));
}

}  // namespace

QString FirmaNFCe() { return parametroNFCe(QStringLiteral("FirmaNFCe")); }
QString MunicipioNFCe() { return parametroNFCe(QStringLiteral("MunicipioNFCe")); }
QString UfNFCe() { return parametroNFCe(QStringLiteral("UfNFCe")); }

// --- The request text ----------------------------------------------------------------------------

void PedidoNFCe::campo(int chave, int sequencia, const QString& valor)
{
    if (recusa_.isEmpty() && (valor.contains(u'\r') || valor.contains(u'\n') || valor.contains(QChar(0)))) {
        recusa_ = QStringLiteral("%1 (%2-%3) contém quebra de linha ou caractere nulo; a NFC-e desta venda não foi "
                                 "solicitada.")
                      .arg(nomeCampo(chave), tres(chave), tres(sequencia));
    }
    texto_ += tres(chave) + u'-' + tres(sequencia) + QStringLiteral(" = ") + valor + QStringLiteral("\r\n");
}

void MontaCabecalhoNFCe(PedidoNFCe& p, const kvt::db::Recordset& rs, int numeroNFCe)
{
    const auto c = [&](int chave, const QString& valor) { p.campo(chave, 0, valor); };
    const auto col = [&](const char* nome) { return rs.field(QString::fromLatin1(nome)).toString(); };

    cCliente cliente;
    const int codigoCliente = rs.field(QStringLiteral("Codigo do Cliente")).toInt();
    const bool temCliente = codigoCliente > 0 && cliente.LocalizarCodigo(codigoCliente);
    const auto doCliente = [&](const QString& valor) { return temCliente ? valor : QString(); };
    cEmpresa empresa;
    const QString cnpj = empresa.LocalizarCodigo(gEmpresa) ? empresa.CGC : QString();

    c(0, kFuncaoNFCe);
    c(1, Format(gIdentificacaoTef, QStringLiteral("0000000000")));
    c(2, gVersao);
    c(40, QString::number(gEmpresa));
    c(41, FirmaNFCe());
    c(100, QStringLiteral("INICIO"));
    c(111, QString::number(numeroNFCe));
    c(112, QStringLiteral("01"));
    c(113, col("Forma de Pagamento"));
    c(114, QString());
    c(115, QString());
    c(116, decimais(rs.field(QStringLiteral("Valor Recebido")).toCurrency(), 2));
    c(117, QString());
    c(118, QString());
    c(134, col("Codigo da Ecf"));
    c(210, col("Nome"));
    c(211, doCliente(cliente.Endereco));
    c(212, doCliente(cliente.Bairro));
    c(213, doCliente(cliente.Cidade));
    c(214, doCliente(cliente.Estado));
    c(215, doCliente(cliente.CEP));
    c(216, QStringLiteral("1058"));
    c(217, QStringLiteral("BRASIL"));
    c(218, doCliente(cliente.Telefone));
    c(219, col("CPF CNPJ"));
    c(220, doCliente(cliente.InscricaoEstadual));
    c(221, QStringLiteral("0"));
    c(222, MunicipioNFCe());
    c(223, doCliente(cliente.TextoComplementar));
    c(323, cnpj);
    c(324, UfNFCe());
}

void MontaItensNFCe(PedidoNFCe& p, kvt::db::Recordset& rs)
{
    for (int item = 1; !rs.eof(); rs.moveNext(), ++item) {
        const auto c = [&](int chave, const QString& valor) { p.campo(chave, item, valor); };
        const auto col = [&](const char* nome) { return rs.field(QString::fromLatin1(nome)).toString(); };
        const auto num = [&](const char* nome) { return rs.field(QString::fromLatin1(nome)).toCurrency(); };
        const Currency total = num("Valor Total");
        const Currency aliquota = num("Aliquota Imposto");
        const Currency quantidade = num("Quantidade");
        const Currency encerrante = totalizador(rs.field(QStringLiteral("Telefone")));
        const QString bico = col("Numero do Cheque");

        c(800, QStringLiteral("INICIO"));
        c(810, col("Codigo NCM"));
        c(811, col("NomeProduto"));
        c(812, col("Unidade"));
        c(813, col("Codigo do Produto"));
        c(820, decimais(num("Valor Unitario"), 4));
        c(821, decimais(quantidade, 4));
        c(822, QString());
        c(823, col("Codigo de Barra"));
        c(824, col("CST PIS"));
        c(825, col("CST COFINS"));
        c(826, QString());
        for (int chave : {827, 828, 829, 830}) c(chave, QStringLiteral("0"));
        c(831, QStringLiteral("5656"));
        c(832, QStringLiteral("Venda de Combustivel ou lubrificantes"));
        c(833, QStringLiteral("52"));
        for (int chave : {834, 835, 836}) c(chave, QStringLiteral("0"));
        c(837, aliquota.isZero() ? QStringLiteral("0") : plano(total * (aliquota / Currency(100))));
        c(838, decimais(total, 4));
        c(839, QStringLiteral("0"));
        c(840, decimais(aliquota, 4));
        c(841, decimais(num("Valor do Desconto"), 4));
        c(842, QStringLiteral("0"));
        c(843, QStringLiteral("1"));
        c(844, Format(col("CST ICMS"), QStringLiteral("000")));
        c(845, QStringLiteral("P"));
        c(846, QString());
        for (int chave : {847, 848, 849, 850, 851, 853, 854}) c(chave, QStringLiteral("0"));
        c(855, col("Tipo de Combustivel"));
        c(856, col("Codigo ANP"));
        c(857, col("CEST"));
        c(858, encerrante > Currency() ? plano(encerrante - quantidade) : QStringLiteral("0"));
        c(859, plano(encerrante));
        c(860, bico.mid(0, 2));
        c(861, bico.mid(2, 2));
        c(862, bico.mid(4, 2));
        c(899, QStringLiteral("FIM1"));
    }
    p.fim();
}

PedidoNFCe MontaPedidoNFCeTeste()
{
    PedidoNFCe p;
    const auto c = [&](int chave, const QString& valor) { p.campo(chave, 0, valor); };
    const auto lista = [&](int primeira, int sequencia, const QStringList& valores) {
        for (int i = 0; i < valores.size(); ++i) p.campo(primeira + i, sequencia, valores[i]);
    };
    c(0, kFuncaoNFCe);
    c(1, QStringLiteral("0000012345"));
    c(2, gVersao);
    c(40, QString::number(gEmpresa));
    c(41, FirmaNFCe());
    lista(42, 0, {QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0")});
    c(100, QStringLiteral("INICIO"));
    c(110, Format(kvt::clock::today(), QStringLiteral("dd/mm/yyyy")));
    lista(111, 0, {QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("1")});
    c(114, Format(kvt::clock::time(), QStringLiteral("hh:mm:ss")));
    lista(115, 0,
          {QStringLiteral("1"), QStringLiteral("25,00"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("25,00"),
           QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("25,00"),
           QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
           QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")});
    lista(210, 0,
          {QStringLiteral("CONSUMIDOR TESTE"), QStringLiteral("RUA DAS FLORES, 10"), QStringLiteral("CENTRO"),
           QStringLiteral("GOIANIA"), QStringLiteral("GO"), QStringLiteral("74000000"), QStringLiteral("1058"),
           QStringLiteral("BRASIL"), QStringLiteral("6232220000"), QString(), QString(), QStringLiteral("0"),
           QStringLiteral("5208707"), QString()});
    lista(310, 0,
          {QStringLiteral("POSTO TESTE LTDA"), QStringLiteral("POSTO TESTE"), QStringLiteral("AVENIDA BRASIL"),
           QStringLiteral("1000"), QStringLiteral("QUADRA 1 LOTE 2"), QStringLiteral("SETOR CENTRAL"),
           QStringLiteral("74000000"), QStringLiteral("6232221111"), QStringLiteral("100000000"),
           QStringLiteral("GOIANIA"), QStringLiteral("5208707"), QString(), QString(), QStringLiteral("00000000000191"),
           QStringLiteral("GO")});
    const QStringList pagamento{QStringLiteral("INICIO"), QStringLiteral("01"), QStringLiteral("25,00"),
                                QStringLiteral("0"), QString(), QString(), QString(), QStringLiteral("0"),
                                QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("FIM")};
    lista(350, 1, pagamento);
    lista(350, 2, pagamento);
    p.linhaVazia();
    const auto i = [&](int chave, const QString& valor) { p.campo(chave, 1, valor); };
    i(800, QStringLiteral("INICIO"));
    lista(810, 1,
          {QStringLiteral("27101932"), QStringLiteral("OLEO LUBRIFICANTE 20W50 1L"), QStringLiteral("UN"),
           QStringLiteral("101"), QString(), QString(), QString(), QString(), QString(), QString(),
           QStringLiteral("25,0000"), QStringLiteral("1,0000"), QString(), QStringLiteral("7891234567895"),
           QStringLiteral("04"), QStringLiteral("04"), QString(), QStringLiteral("0"), QStringLiteral("0"),
           QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("5656"),
           QStringLiteral("Venda de Combustivel ou lubrificantes"), QStringLiteral("52"), QStringLiteral("0"),
           QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("25,0000"),
           QStringLiteral("0"), QStringLiteral("0,0000"), QStringLiteral("0,0000"), QStringLiteral("0"),
           QStringLiteral("1"), QStringLiteral("060"), QStringLiteral("P"), QString(), QStringLiteral("0"),
           QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
    lista(853, 1, {QStringLiteral("0"), QStringLiteral("0"), QString(), QString(), QStringLiteral("0600500")});
    i(899, QStringLiteral("FIM1"));
    p.fim();
    return p;
}

// --- The request record --------------------------------------------------------------------------

int BuscaNumeroNFCe()
{
    // After every number handed out, by a request or taken for one.
    const kvt::db::Field f = gConexao->ExecutaEscalar(
        QStringLiteral(R"(SELECT MAX(n) + 1 FROM (
   SELECT COALESCE(MAX(Numero), 0) AS n FROM Numero_NFCe WHERE Empresa = ?
   UNION ALL SELECT COALESCE(MAX(Numero), 0) FROM SolicitacaoFuncaoNFe WHERE Empresa = ?) t)"),
        {gEmpresa, gEmpresa});
    if (f.isNull() || f.toInt() <= 0) throw ErroNFCe{gConexao->lastErrorNumber(), gConexao->lastError()};
    return f.toInt();
}

bool IncluiSolicitacaoNFe(cSolicitacaoFuncaoNFe& r)
{
    if (kvt::records::IncluiSolicitacao(r)) return true;
    MsgBox(QStringLiteral("Não foi possível incluir registro de Solicitação de Função NFe!"), kvt::ui::vbCritical,
           QStringLiteral("Erro de Integridade"));
    return false;
}

namespace {

// The number is kept when no request of the company and series holds it and nobody took it for
// one; else the next free number is taken. Inside the caller's transaction, under the lock the
// sale's hand-off takes its numbers by. 0 when none could be had.
int reservaNumeroNFCe(int numero, const QString& serie)
{
    if (!gConexao->TravaEscritas(QStringLiteral("Numero_NFCe"))) return 0;
    const bool pedido = gConexao
                            ->ExecutaEscalar(QStringLiteral(R"(SELECT COUNT(*) FROM SolicitacaoFuncaoNFe
 WHERE Empresa = ? AND Serie = ? AND Numero = ?)"),
                                             {gEmpresa, serie, numero})
                            .toInt() > 0;
    cNumeroNFCe n;
    if (!pedido) {
        n.Empresa = gEmpresa;
        n.Numero = numero;
        if (kvt::db::EmPasso(*gConexao, [&] { return n.Incluir(); })) return numero;
    }
    return n.Tomar(gEmpresa);
}

// The request text with field 111 carrying `numero`.
QString textoComNumero(const QString& texto, int numero)
{
    static const QRegularExpression campo(QStringLiteral("^111-000 = [^\r\n]*"), QRegularExpression::MultilineOption);
    QString t = texto;
    return t.replace(campo, QStringLiteral("111-000 = ") + QString::number(numero));
}

}  // namespace

bool GravaSolicitacaoNFe(cSolicitacaoFuncaoNFe& r, const QString& funcao, const QString& parametro,
                         const QString& texto, int numero)
{
    r.Limpar();
    r.NSU = 0;   // numbered by the table on insert
    kvt::records::preencheCabecalhoSolicitacao(r, {gIdentificacaoTef, kvt::clock::today(), kvt::clock::time(), funcao,
                                                   gEmpresa, BuscaEnderecoIP(), gUsuario, gVersao});
    r.Serie = QStringLiteral("01");
    r.Numero = numero;
    r.Parametro = parametro;
    r.Texto = texto;
    // A test request carries no number.
    if (numero <= 0) return IncluiSolicitacaoNFe(r);
    // Two tills may have read the same number: it is checked, and taken again when another
    // request holds it, in the transaction that writes the request.
    bool gravada = false;
    {
        kvt::db::Transacao t(*gConexao);
        const int reservado = t.aberta() ? reservaNumeroNFCe(numero, r.Serie) : 0;
        if (reservado > 0) {
            r.Numero = reservado;
            if (reservado != numero) r.Texto = textoComNumero(texto, reservado);
            gravada = kvt::db::EmPasso(*gConexao, [&] { return kvt::records::IncluiSolicitacao(r); }) && t.Confirma();
        }
        if (!gravada) t.Cancela();
    }
    if (!gravada) {
        r.Numero = numero;
        r.Texto = texto;
        MsgBox(QStringLiteral("Não foi possível incluir registro de Solicitação de Função NFe!"), kvt::ui::vbCritical,
               QStringLiteral("Erro de Integridade"));
    }
    return gravada;
}

// --- The hand-off --------------------------------------------------------------------------------

kvt::db::Recordset AbreVendaNFCe(const MotorVenda& motor, int numeroCupom, const QDate& data)
{
    // The item and the line are matched on the printer too: two printers of a company may give
    // the same coupon number on one day.
    static const QString sql = QStringLiteral(R"(SELECT c.Empresa, c.[Numero do Cupom], c.[Data do Cupom], c.Ordem,
 c.Hora, c.Periodo, c.[Tipo do Movimento], c.[Codigo do Cliente], c.[Codigo do Conveniado], c.[Codigo do Produto],
 c.[Valor Unitario], c.Quantidade, c.[Valor Total], c.[Forma de Pagamento], c.[Valor Recebido], c.[Valor do Desconto],
 c.[Valor Desconto Embutido], c.[Numero do Cheque], c.Operador, c.[Codigo da Aliquota], c.Nome, c.Telefone,
 c.[CPF CNPJ], c.[Tipo de Combustivel], c.[Codigo da Ecf], c.[Codigo do Grupo], c.[Tipo do SubEstoque],
 i.[Valor do Desconto] AS [Desconto do Item], i.[Valor do Acrescimo],
 p.Nome AS NomeProduto, p.Unidade, p.[Codigo de Barra], p.[CST ICMS], p.[CST PIS], p.[CST COFINS], p.[Codigo NCM],
 p.[Codigo ANP], p.CEST, a.[Codigo Fiscal], a.[Aliquota Imposto]
 FROM Movimento_Cupom_Fiscal c
 JOIN Movimento_Cupom_Fiscal_Item i ON i.Empresa = c.Empresa AND i.Data = c.[Data do Cupom]
  AND i.[Numero do Cupom] = c.[Numero do Cupom] AND i.Ordem = c.Ordem AND i.[Codigo da Ecf] = c.[Codigo da Ecf]
 JOIN Produto p ON p.Codigo = c.[Codigo do Produto]
 JOIN Aliquota a ON a.Codigo = c.[Codigo da Aliquota] AND a.[Serie Ecf] = ?
 WHERE c.Empresa = ? AND c.[Codigo da Ecf] = ? AND c.[Data do Cupom] = ? AND c.[Numero do Cupom] = ?
  AND c.[Cupom Cancelado] = ? AND c.[Item Cancelado] = ?
 ORDER BY c.Ordem)");
    return gConexao->AbreRecordset(sql, {motor.cfg.serieEcf, gEmpresa, motor.cfg.numeroEcf, data, numeroCupom, 0, 0});
}

void EnviaDadosParaNFCe(MotorVenda& motor, int numeroCupom, const QDate& data, const ChequeFechamento& cheque)
{
    const int ecf = motor.cfg.numeroEcf;
    cFechamentoPendente marcador;
    // A closing whose payment did not go in hands its sale off once the next start has written
    // it (its marker still waits for the printer's word).
    if (marcador.LocalizarCodigo(gEmpresa, ecf) && marcador.Etapa == cFechamentoPendente::kAImprimir &&
        marcador.NumeroCupom == numeroCupom && marcador.Data == data)
        return;
    // The paid closing's marker goes with the request written, or with the sale that has none.
    auto concluido = [&] { return marcador.ExcluirPago(gEmpresa, ecf, numeroCupom, data); };
    // The request has read the fuel fields: the lines take the cheque the closing keyed.
    auto guardaCheque = [&] {
        if (cheque.vazio()) return true;
        cMovimentoCupomFiscal l;
        l.NumeroCheque = cheque.numero;
        l.Telefone = cheque.telefone;
        return l.AlterarChequeTelefone(gEmpresa, ecf, numeroCupom, data);
    };
    try {
        kvt::db::Recordset rs = AbreVendaNFCe(motor, numeroCupom, data);
        if (rs.failed()) throw ErroNFCe{gConexao->lastErrorNumber(), rs.error()};
        if (rs.eof()) {
            concluido();
            return;
        }
        // The number is taken in the transaction that writes the request: two tills never hand
        // over one number, and a request not written leaves its number free.
        kvt::db::Transacao t(*gConexao);
        cNumeroNFCe numero;
        motor.numeroNFCe = numero.Tomar(gEmpresa);
        if (motor.numeroNFCe <= 0) throw ErroNFCe{gConexao->lastErrorNumber(), gConexao->lastError()};
        PedidoNFCe pedido;
        rs.moveFirst();
        MontaCabecalhoNFCe(pedido, rs, motor.numeroNFCe);
        pedido.linhaVazia();
        rs.moveFirst();
        MontaItensNFCe(pedido, rs);
        if (!pedido.recusa().isEmpty()) {
            t.Cancela();
            guardaCheque();
            concluido();
            recusaPedido(pedido);
            return;
        }
        cSolicitacaoFuncaoNFe solicitacao;
        solicitacao.Limpar();
        solicitacao.NSU = 0;   // numbered by the table on insert
        kvt::records::preencheCabecalhoSolicitacao(solicitacao, {gIdentificacaoTef, kvt::clock::today(), kvt::clock::time(),
                                                                 kFuncaoNFCe, gEmpresa, BuscaEnderecoIP(), gUsuario, gVersao});
        solicitacao.Serie = QStringLiteral("01");
        solicitacao.Numero = motor.numeroNFCe;
        solicitacao.Parametro = kParametroNFCe;
        solicitacao.Texto = pedido.texto();
        const bool gravada = kvt::db::EmPasso(*gConexao, [&] { return kvt::records::IncluiSolicitacao(solicitacao); }) &&
                             kvt::db::EmPasso(*gConexao, guardaCheque) && kvt::db::EmPasso(*gConexao, concluido);
        if (!gravada || !t.Confirma()) {
            t.Cancela();
            MsgBox(QStringLiteral("Não foi possível incluir registro de Solicitação de Função NFe!"), kvt::ui::vbCritical,
                   QStringLiteral("Erro de Integridade"));
            return;
        }
        gStringChamada = QString::number(solicitacao.NSU) + QStringLiteral("|@|") + QString::number(solicitacao.Empresa) +
                         QStringLiteral("|@|1|@|");
        GravaKvtNetCadastroIni(QStringLiteral("ProcessaNFCe"));
    } catch (const ErroNFCe& e) {
        contaFalha(e);
    }
}

// --- The test button ----------------------------------------------------------------------------

// A request of sample data; it draws no NFC-e number and asks KvtNet for nothing.
void Movimento_Nfce_Auto::btnNFCe_Click()
{
    const PedidoNFCe pedido = MontaPedidoNFCeTeste();
    if (!pedido.recusa().isEmpty()) {
        recusaPedido(pedido);
        return;
    }
    cSolicitacaoFuncaoNFe solicitacao;
    if (GravaSolicitacaoNFe(solicitacao, kFuncaoNFCe, kParametroNFCe, pedido.texto(), 0))
        MsgBox(QStringLiteral("Solicitação NFCe Gerada."), kvt::ui::vbInformation, QStringLiteral("Solicitação processada"));
    else
        MsgBox(QStringLiteral("Não será possível processar a NFCe."), kvt::ui::vbCritical,
               QStringLiteral("NFCe não processada"));
}

}  // namespace kvt::pos
