/*
 * Plays the pump automation against the program's database: it keeps each nozzle's totalizer in
 * memory and writes fuellings, nozzle states and command replies where the program looks for them.
 * One of the configuraBicos routines has to come first, since nozzle numbers are checked against
 * the totalizers it sets. Scripted fuellings are loaded by carregaRoteiro, shown in progress by
 * mostraAbastecendo and recorded by liberaRoteiro through abastece. Commands arrive as table rows
 * or as a request file; both ways look up the configured answer with respostaPara and may run the
 * command in executa.
 */
#include "devices/automacao_sim.h"

#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "platform/db/conexao.h"
#include "platform/paths.h"
#include "platform/profile.h"

#include <QFile>
#include <QTextStream>
#include <algorithm>

namespace kvt::devices {

using kvt::Currency;

AutomacaoSimulada::AutomacaoSimulada(kvt::db::cConexao& con, int empresa) : con_(con), empresa_(empresa)
{
    respostas_.insert(QStringLiteral("AUTOMACAO ATIVADA"), {RespostaAutomacao::Aprova, QStringLiteral("OK|@|")});
}

bool AutomacaoSimulada::configuraBicos(int quantidade, Currency encerranteInicial)
{
    // A negative count becomes zero here, because converted to size_t it would ask for an enormous
    // vector.
    return configuraBicos(std::vector<Currency>(size_t(std::max(quantidade, 0)), encerranteInicial));
}

// Starts each nozzle from the latest reading on record, so new fuellings continue the stored
// totals. Of the newest row in each of the two tables the higher reading counts. With semMovimento
// 1000 and readings 500 and 520 the nozzle starts at 520: the default serves only a nozzle without
// a reading in either table.
bool AutomacaoSimulada::configuraBicosDoMovimento(int quantidade, Currency semMovimento)
{
    std::vector<Currency> totalizadores;
    for (int b = 1; b <= quantidade; ++b) {
        Currency ultimo = semMovimento;
        bool achou = false;
        for (const char* tabela : {"Movimento_Bomba_Cupom", "Movimento_Bomba"}) {
            const db::Field f = con_.ExecutaEscalar(QStringLiteral("SELECT Encerrante FROM %1 WHERE Empresa = ? AND [Codigo da Bomba] = ?"
                                                                   " ORDER BY Data DESC, Periodo DESC, SubCaixa DESC LIMIT 1")
                                                        .arg(QString::fromLatin1(tabela)),
                                                    {empresa_, b});
            if (f.isNull()) continue;
            if (!achou || f.toCurrency() > ultimo) ultimo = f.toCurrency();
            achou = true;
        }
        totalizadores.push_back(ultimo);
    }
    return configuraBicos(totalizadores);
}

bool AutomacaoSimulada::configuraBicos(const std::vector<Currency>& encerrantes)
{
    // Set before the loop, because situacao takes each nozzle's total from this vector. The loop
    // stops at the first row that cannot be written.
    encerrantes_ = encerrantes;
    for (int b = 1; b <= bicos(); ++b)
        if (!situacao(b, QStringLiteral("AUTORIZADA"))) return false;
    return true;
}

Currency AutomacaoSimulada::encerrante(int bico) const
{
    // Nozzles are numbered from 1 and the vector from 0; a number out of range gives a default
    // amount instead of reading outside the vector.
    return bico >= 1 && bico <= bicos() ? encerrantes_[size_t(bico - 1)] : Currency{};
}

// Updates the nozzle's row and inserts it when no row was changed, so callers need not know
// whether the nozzle was seen before. The state text is cut to ten characters, which is why
// mostraAbastecendo passes "ABASTECEND".
bool AutomacaoSimulada::situacao(int bico, const QString& texto, Currency valor)
{
    const db::Params chave{empresa_, bico};
    const Currency enc = encerrante(bico);
    // With this flag on, an update leaves the stored totalizer alone and leEncerrantes is what
    // brings it up to date. A newly inserted row still receives the current total.
    const int n = encerranteSoNaLeitura_
                      ? con_.ExecutaSQL(QStringLiteral("UPDATE SituacaoBico SET Situacao = ?, Valor = ? "
                                                       "WHERE Empresa = ? AND Bico = ?"),
                                        {texto.left(10), valor, empresa_, bico})
                      : con_.ExecutaSQL(QStringLiteral("UPDATE SituacaoBico SET Encerrante = ?, Situacao = ?, Valor = ? "
                                                       "WHERE Empresa = ? AND Bico = ?"),
                                        {enc, texto.left(10), valor, empresa_, bico});
    if (n > 0) return true;
    return con_.ExecutaSQL(QStringLiteral("INSERT INTO SituacaoBico (Empresa, Bico, Encerrante, Situacao, Valor) "
                                          "VALUES (?, ?, ?, ?, ?)"),
                           {empresa_, bico, enc, texto.left(10), valor}) > 0;
}

// Records one finished fuelling. With the totalizer at 1000, 20 litres at 5.00 give a total of
// 100.00, and the row carries 1020, the reading after the fuelling.
bool AutomacaoSimulada::abastece(const AbastecimentoSimulado& a)
{
    if (a.bico < 1 || a.bico > bicos()) return false;
    Currency& enc = encerrantes_[size_t(a.bico - 1)];
    const Currency total = (a.litros * a.precoUnitario).cut(2);
    const Currency novo = enc + a.litros;
    const int n = con_.ExecutaSQL(
        QStringLiteral(R"(INSERT INTO Movimento_Abastecimento (Empresa, Bico, Data, Hora, [Tempo de Abastecimento],
 [Codigo do Produto], [Valor Unitario], Quantidade, [Valor Total], Acerto, [Numero do Cupom], [Codigo da Ecf],
 [Tipo de Combustivel], Encerrante, [Tipo de Acerto], [Valor do Desconto], [Codigo do Funcionario])
 VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, '', ?, ?))"),
        {empresa_, a.bico, a.fim.date(), a.fim.time(), a.tempo, a.produto, a.precoUnitario, a.litros, total,
         a.combustivel, novo, a.desconto, a.funcionario});
    if (n <= 0) return false;
    // Moved only once the row is in the table, and before situacao, which reads the new total back
    // through encerrante.
    enc = novo;
    return situacao(a.bico, QStringLiteral("CONCLUIDA"));
}

bool AutomacaoSimulada::carregaRoteiro(const QString& arquivoLocal, QString* erro)
{
    QFile f(arquivoLocal);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (erro) *erro = QStringLiteral("arquivo ausente: ") + arquivoLocal;
        return false;
    }
    std::vector<AbastecimentoSimulado> lidos;
    QTextStream in(&f);
    int numero = 0;
    while (!in.atEnd()) {
        const QString linha = in.readLine().trimmed();
        // Blank and comment lines are counted too, so the number in the error message is the
        // line's place in the file.
        ++numero;
        if (linha.isEmpty() || linha.startsWith(u'#')) continue;
        const QStringList c = linha.split(u';');
        AbastecimentoSimulado a;
        // Fields are end date and time, nozzle, litres and unit price, then optionally product and
        // employee. An optional field that is present must be a number: a line ending in ";" after
        // the price is refused.
        bool ok = c.size() >= 4;
        if (ok) {
            a.fim = QDateTime::fromString(c[0].trimmed(), QStringLiteral("dd/MM/yyyy hh:mm:ss"));
            a.bico = c[1].trimmed().toInt(&ok);
            const auto litros = Currency::parse(c[2].trimmed());
            const auto preco = Currency::parse(c[3].trimmed());
            ok = ok && a.fim.isValid() && litros && preco;
            if (ok) {
                a.litros = *litros;
                a.precoUnitario = *preco;
            }
            if (ok && c.size() > 4) a.produto = c[4].trimmed().toInt(&ok);
            if (ok && c.size() > 5) a.funcionario = c[5].trimmed().toInt(&ok);
        }
        if (!ok) {
            if (erro) *erro = QStringLiteral("linha %1: %2").arg(numero).arg(linha);
            return false;
        }
        lidos.push_back(a);
    }
    // liberaRoteiro and mostraAbastecendo rely on this order by end time. The stable sort keeps
    // fuellings that end in the same second in file order.
    std::stable_sort(lidos.begin(), lidos.end(), [](const auto& x, const auto& y) { return x.fim < y.fim; });
    // Replaced only when the whole file was read, so a faulty line leaves the earlier script in
    // force.
    roteiro_ = std::move(lidos);
    return true;
}

int AutomacaoSimulada::liberaRoteiro(const QDateTime& ate)
{
    int feitos = 0;
    // A fuelling that ends exactly at the given time is included. The loop stops at the first one
    // that fails and counts only those completed.
    while (!roteiro_.empty() && roteiro_.front().fim <= ate) {
        if (!abastece(roteiro_.front())) break;
        roteiro_.erase(roteiro_.begin());
        ++feitos;
    }
    return feitos;
}

void AutomacaoSimulada::responde(const QString& comando, RespostaAutomacao r, const QString& retorno)
{
    respostas_.insert(comando, {r, retorno});
}

AutomacaoSimulada::Resposta AutomacaoSimulada::respostaPara(const QString& comando) const
{
    // The command must match the configured text exactly; any other gets the default Resposta.
    return respostas_.value(comando, Resposta{});
}

// Carries out an approved command and returns its reply, whose fields end in "|@|". A card
// inclusion takes the next position in six digits, 7 being "000007"; a command without an effect
// here is simply answered with OK.
QString AutomacaoSimulada::executa(const QString& comando, const QString& parametro)
{
    if (comando == u"AUTOMACAO LEITURA ENCERRANTE")
        return leEncerrantes(parametro) ? QStringLiteral("OK|@|") : QStringLiteral("ERRO|@|");
    if (comando == u"INCLUI CARTAO RFID")
        return QStringLiteral("OK|@|%1|@|").arg(proximaPosicao_++, 6, 10, QLatin1Char('0'));
    return QStringLiteral("OK|@|");
}

bool AutomacaoSimulada::leEncerrantes(const QString& parametro)
{
    LeituraEncerrante l;
    // The parameter holds the date and the period, separated by "|@|". Missing fields read as
    // empty, giving a null date and period 0; the reading goes ahead all the same.
    const QStringList campos = parametro.split(QStringLiteral("|@|"));
    l.data = QDate::fromString(campos.value(0).trimmed(), QStringLiteral("dd/MM/yyyy"));
    l.periodo = campos.value(1).trimmed().toInt();
    l.momento = kvt::clock::now();
    // Every nozzle's totalizer is stored, or the reading fails as a whole.
    db::Transacao t(con_);
    for (int b = 1; b <= bicos(); ++b) {
        // Only a negative result stops the reading; a nozzle without a row changes nothing and is
        // passed over.
        if (con_.ExecutaSQL(QStringLiteral("UPDATE SituacaoBico SET Encerrante = ? WHERE Empresa = ? AND Bico = ?"),
                            {encerrante(b), empresa_, b}) < 0)
            return false;
        l.encerrantes.push_back(encerrante(b));
    }
    if (!t.Confirma()) return false;
    // Kept in memory only after the commit, so the list holds no reading the database refused.
    leituras_.push_back(std::move(l));
    return true;
}

int AutomacaoSimulada::atendeSolicitacoes()
{
    // Pending requests are those with neither Hora1 nor Hora5, taken in NSU order. Filling Hora1
    // below is what keeps a request from being handled again.
    const auto rs = con_.AbreRecordset(QStringLiteral("SELECT NSU, Funcao, Parametro FROM SolicitacaoFuncaoAutomacao "
                                                      "WHERE Empresa = ? AND Hora1 IS NULL AND Hora5 IS NULL ORDER BY NSU"),
                                       {empresa_});
    int atendidas = 0;
    for (int i = 0; i < rs.count(); ++i) {
        const int nsu = rs.at(i, 0).toInt();
        const QString comando = rs.at(i, 1).toString();
        const QString parametro = rs.at(i, 2).toString();
        const Resposta r = respostaPara(comando);
        // The row stays untouched and is found again by the next call; it enters neither the count
        // nor the lists of received commands.
        if (r.modo == RespostaAutomacao::Ignora) continue;
        recebidos_ << comando;
        parametros_ << parametro;
        ++atendidas;
        const QTime agora = kvt::clock::time();
        if (r.modo == RespostaAutomacao::SoAtende) {
            con_.ExecutaSQL(QStringLiteral("UPDATE SolicitacaoFuncaoAutomacao SET Hora1 = ? WHERE NSU = ?"), {agora, nsu});
            continue;
        }
        const bool aprova = r.modo == RespostaAutomacao::Aprova;
        // A configured reply text takes precedence, and the command is then not executed.
        // Otherwise an approved command answers with what executa returns.
        const QString retorno = !r.retorno.isEmpty() ? r.retorno
                                : aprova             ? executa(comando, parametro)
                                                     : QStringLiteral("ERRO|@|");
        // Approval fills Hora2 and refusal Hora3, next to Hora1. The choice follows the configured
        // mode, not the text that executa returned.
        con_.ExecutaSQL(QStringLiteral("UPDATE SolicitacaoFuncaoAutomacao SET Hora1 = ?, %1 = ?, Retorno = ? WHERE NSU = ?")
                            .arg(aprova ? QStringLiteral("Hora2") : QStringLiteral("Hora3")),
                        {agora, agora, retorno, nsu});
    }
    return atendidas;
}

bool AutomacaoSimulada::atendeIonics(const QString& pasta)
{
    // The folder must end in its separator, since the file names are joined straight to it.
    const QString pedido = pasta + QStringLiteral("Solicitacao.TXT");
    if (!kvt::paths::exists(pedido)) return false;
    const QString secao = QStringLiteral("PEDIDO AUTOMACAO");
    const QString comando = kvt::profile::read(secao, QStringLiteral("Comando"), pedido);
    const QString parametro = kvt::profile::read(secao, QStringLiteral("Parametro"), pedido);
    // Removed once its two values are read, so each request is taken once, even when the
    // configured mode then ignores it.
    QFile::remove(kvt::paths::toLocal(pedido));
    const Resposta r = respostaPara(comando);
    if (r.modo == RespostaAutomacao::Ignora) return true;
    recebidos_ << comando;
    parametros_ << parametro;
    if (r.modo == RespostaAutomacao::SoAtende) return true;
    // Here a command that fails turns the approval into ERRO. For a refusal executa is not called
    // at all, so nothing is read or numbered.
    const bool aprova = r.modo == RespostaAutomacao::Aprova && !executa(comando, parametro).startsWith(u"ERRO");
    // Written whole under its final name, so the screen never reads half a reply.
    const QString texto = QStringLiteral("[RETORNO AUTOMACAO]\r\nComando=") + comando + QStringLiteral("\r\nRetorno=") +
                          (aprova ? QStringLiteral("OK") : QStringLiteral("ERRO")) + QStringLiteral("\r\nParametro=") +
                          parametro + QStringLiteral("\r\n");
    kvt::files::writeWhole(kvt::paths::toLocal(pasta + QStringLiteral("Resposta.TXT")), kvt::codec::toWindows1252(texto));
    return true;
}

// Shows the amount reached by fuellings that end within the next `segundos` seconds, and returns
// how many nozzles were written. One past its end but still in the script takes its nozzle's turn
// without being shown, so liberaRoteiro should run first.
int AutomacaoSimulada::mostraAbastecendo(const QDateTime& agora, int segundos)
{
    int n = 0;
    std::vector<bool> visto(size_t(bicos() + 1), false);
    for (const AbastecimentoSimulado& a : roteiro_) {
        if (a.bico < 1 || a.bico > bicos() || visto[size_t(a.bico)]) continue;
        visto[size_t(a.bico)] = true;   // the nozzle's next fuelling only
        const qint64 faltam = agora.secsTo(a.fim);
        if (faltam < 0 || faltam >= segundos || segundos <= 0) continue;
        const Currency total = (a.litros * a.precoUnitario).cut(2);
        // The amount grows evenly over the window: with a total of 100.00, a window of 60 seconds
        // and 15 left, 45/60 of it gives 75.00.
        const Currency feito = (total * Currency(segundos - faltam) / Currency(segundos)).cut(2);
        if (situacao(a.bico, QStringLiteral("ABASTECEND"), feito)) ++n;
    }
    return n;
}

}  // namespace kvt::devices
