#include "fuel/lmc_pagina.h"

#include "platform/db/conexao.h"
#include "platform/ui.h"
#include "records/cEntradaCombustivel.h"
#include "records/cLivroLmc.h"
#include "records/cMedicaoCombustivel.h"
#include "records/cMovimentoBomba.h"
#include "shell/kvt_variaveis_globais.h"

#include <map>

namespace kvt::fuel {

using kvt::Currency;

namespace {

const QString kAtencao = QStringLiteral("Atenção!");

}  // namespace

PaginaLmc CalculaPaginaLmc(int empresa, const QString& combustivel, const QDate& dia)
{
    PaginaLmc p;
    p.combustivel = combustivel;
    p.data = dia;
    const QDate seguinte = dia.addDays(1);
    const QString aparado = combustivel.trimmed();
    cMovimentoBomba bomba;
    bomba.setTabela(QStringLiteral("Movimento_Bomba_LMC"));
    cMedicaoCombustivel medicao;
    medicao.setTabela(QStringLiteral("MedicaoCombustivelLMC"));
    kvt::db::cConexao& c = bomba.conexao();

    // Opening (D) and closing (D + 1) measurements at once, tanks in order.
    const auto med = c.AbreRecordset(
        QStringLiteral(R"(SELECT Data, [Numero do Tanque], Quantidade, [Observacao 1], [Observacao 2], [Observacao 3],
       [Desconto Dia Anterior]
  FROM MedicaoCombustivelLMC
 WHERE Empresa = ? AND Data IN (?, ?) AND [Tipo de Combustivel] IN (?, ?)
 ORDER BY Data, [Numero do Tanque])"),
        {empresa, dia, seguinte, combustivel, aparado});
    Currency descontoSeguinte;
    for (int i = 0; i < med.count(); ++i) {
        const TanqueLmc t{med.at(i, 1).toInt(), med.at(i, 2).toCurrency()};
        if (med.at(i, 0).toDate() == dia) {
            if (!p.temAbertura)
                for (int k = 0; k < 3; ++k) p.observacao[k] = med.at(i, 3 + k).toString();
            p.temAbertura = true;
            p.abertura.push_back(t);
            p.estoqueAbertura += t.litros;
        } else {
            p.temFechamento = true;
            p.fechamento.push_back(t);
            p.totalFechamento += t.litros;
            descontoSeguinte += med.at(i, 6).toCurrency();
        }
    }

    // Received: the deliveries of the day the fuel entered the tank; an inventory row is a count.
    const auto ent = c.AbreRecordset(QStringLiteral(R"(SELECT [Numero da Nota], Quantidade, [Numero do Tanque]
  FROM Entrada_Combustivel_LMC
 WHERE Empresa = ? AND [Tipo de Combustivel] IN (?, ?) AND Data = ? AND )") +
                                         cEntradaCombustivel::CondicaoCompra() + QStringLiteral(" ORDER BY [Numero da Nota]"),
                                     {empresa, combustivel, aparado, dia});
    for (int i = 0; i < ent.count(); ++i) {
        p.entradas.push_back({ent.at(i, 0).toString(), dia, ent.at(i, 2).toInt(), ent.at(i, 1).toCurrency()});
        p.totalRecebido += p.entradas.back().litros;
    }
    p.volumeDisponivel = p.estoqueAbertura + p.totalRecebido;

    std::map<int, BicoLmc> bicos;
    std::map<int, Currency> afericoes;
    const auto afe = c.AbreRecordset(QStringLiteral(R"(SELECT [Codigo da Bomba], Quantidade, [Valor Total]
  FROM Movimento_Afericao_LMC
 WHERE Empresa = ? AND Data = ? AND [Tipo de Combustivel] IN (?, ?))"),
                                     {empresa, dia, combustivel, aparado});
    for (int i = 0; i < afe.count(); ++i) {
        afericoes[afe.at(i, 0).toInt()] += afe.at(i, 1).toCurrency();
        p.afericaoDia += afe.at(i, 1).toCurrency();
        p.valorDia -= afe.at(i, 2).toCurrency();
    }

    const auto mov = c.AbreRecordset(
        QStringLiteral(R"(SELECT [Codigo da Bomba], Abertura, Encerrante, [Quantidade da Saida], [Preco de Venda],
       [Numero do Tanque]
  FROM Movimento_Bomba_LMC
 WHERE Empresa = ? AND Data = ? AND [Tipo de Combustivel] IN (?, ?)
 ORDER BY Periodo, [Codigo da Bomba], SubCaixa)"),
        {empresa, dia, combustivel, aparado});
    // In the key's order: each nozzle's rows come by shift and sub-cash, and no index by nozzle
    // is walked over the company's whole movement.
    Currency saidas;
    for (int i = 0; i < mov.count(); ++i) {
        const int n = mov.at(i, 0).toInt();
        BicoLmc& b = bicos[n];
        b.bico = n;
        if (b.abertura == Currency()) b.abertura = mov.at(i, 1).toCurrency();
        b.fechamento = mov.at(i, 2).toCurrency();
        const Currency litros = mov.at(i, 3).toCurrency();
        b.saida += litros;
        saidas += litros;
        b.tanque = mov.at(i, 5).toInt();
        p.valorDia += cMovimentoBomba::ValorLinha(mov.at(i, 4).toCurrency(), litros);
    }
    for (auto& [n, b] : bicos) {
        if (const auto a = afericoes.find(n); a != afericoes.end()) b.afericao = a->second;
        p.bicos.push_back(b);
    }
    p.valorDia -= descontoSeguinte;

    p.valorMes = ValorMesLmc(
        dia, [&](const QDate& de, const QDate& ate) { return bomba.TotalizaQuantidadeCombustivel(empresa, de, ate, combustivel, 1, 9); },
        [&](const QDate& de, const QDate& ate) {
            const auto mes = c.ExecutaEscalar(QStringLiteral(R"(SELECT SUM([Valor Total]) AS Total
  FROM Movimento_Afericao_LMC
 WHERE Empresa = ? AND [Tipo de Combustivel] IN (?, ?) AND Data >= ? AND Data <= ?)"),
                                              {empresa, combustivel, aparado, de, ate});
            return mes.isNull() ? Currency() : mes.toCurrency();
        },
        [&](const QDate& de, const QDate& ate) { return medicao.TotalizaDescontoDiaAnterior(empresa, de, ate, combustivel); });

    p.vendasDia = saidas - p.afericaoDia;
    p.estoqueEscritural = p.volumeDisponivel - p.vendasDia;
    p.estoqueFechamento = p.totalFechamento;
    p.perdasSobras = p.estoqueFechamento - p.estoqueEscritural;
    return p;
}

Currency ValorMesLmc(const QDate& dia, const SomaDiasLmc& valorBombas, const SomaDiasLmc& valorAfericoes, const SomaDiasLmc& descontos)
{
    const QDate inicioMes(dia.year(), dia.month(), 1);
    return valorBombas(inicioMes, dia) - valorAfericoes(inicioMes, dia) - descontos(inicioMes.addDays(1), dia.addDays(1));
}

QStringList ForaDaPaginaLmc(const PaginaLmc& p, int linhasEntrada, int linhasBico, bool vazias)
{
    QStringList fora;
    const auto tanques = [&](const std::vector<TanqueLmc>& v, const char* campo) {
        QStringList n;
        for (std::size_t i = kTanquesPagina; i < v.size(); ++i) n << QString::number(v[i].numero);
        if (!n.isEmpty()) fora << QStringLiteral("%1 tanque(s) %2").arg(QString::fromUtf8(campo), n.join(QStringLiteral(", ")));
    };
    tanques(p.abertura, "abertura:");
    tanques(p.fechamento, "fechamento:");
    if (int(p.entradas.size()) > linhasEntrada)
        fora << QStringLiteral("%1 nota(s) de entrada além das %2").arg(int(p.entradas.size()) - linhasEntrada).arg(linhasEntrada);
    QStringList acima, alem;
    int linhas = 0;
    for (const BicoLmc& b : p.bicos) {
        if (b.bico < 1 || b.bico > kBicosPagina)
            acima << QString::number(b.bico);
        else if ((vazias || b.temTotalizador()) && ++linhas > linhasBico)
            alem << QString::number(b.bico);
    }
    if (!acima.isEmpty()) fora << QStringLiteral("bico(s) %1 (acima de %2)").arg(acima.join(QStringLiteral(", "))).arg(kBicosPagina);
    if (!alem.isEmpty()) fora << QStringLiteral("bico(s) %1 (além das %2 linhas)").arg(alem.join(QStringLiteral(", "))).arg(linhasBico);
    return fora;
}

void AvisaPaginaLmc(const PaginaLmc& p, int linhasEntrada, int linhasBico, bool vazias)
{
    if (!p.temAbertura)
        kvt::ui::MsgBox(QStringLiteral("Não existe medição de combustíveis de abertura nesta data!"), kvt::ui::vbInformation, kAtencao);
    if (!p.temFechamento)
        kvt::ui::MsgBox(QStringLiteral("Não existe medição de combustíveis de fechamento para esta data!"), kvt::ui::vbInformation,
                        kAtencao);
    const QStringList fora = ForaDaPaginaLmc(p, linhasEntrada, linhasBico, vazias);
    if (!fora.isEmpty())
        kvt::ui::MsgBox(QStringLiteral("A página de %1 não mostra: %2. Os totais os incluem.")
                            .arg(p.data.toString(QStringLiteral("dd/MM/yyyy")), fora.join(QStringLiteral("; "))),
                        kvt::ui::vbInformation, kAtencao);
}

std::optional<PaginaLivro> PaginaLivroLmc(int empresa, const QString& combustivel, int posicao, const QDate& dia)
{
    const QDate m(dia.year(), dia.month(), 1);
    const int n = dia.daysInMonth();
    const int d = dia.day();
    const QString livro = QStringLiteral("L");
    cLivroLmc l;
    const auto achado = [&](int pagina, bool todos) {
        return PaginaLivro{.pagina = pagina, .paginaFinal = int(l.PaginaFinal), .todos = todos};
    };
    if (l.LocalizarCodigo(empresa, combustivel, livro, m)) return achado(int(l.PaginaInicial) + d - 1, false);
    if (l.LocalizarCodigo(empresa, QStringLiteral("TC"), livro, m))
        return achado(int(l.PaginaInicial) + (posicao - 1) * n + d - 1, true);
    if (l.LocalizarData(empresa, combustivel, livro, dia)) {
        // Every day of the months from the volume's first month to the one before D's, across years.
        const QDate inicio = QDate(l.DataInicial).isValid() ? QDate(l.DataInicial) : m;
        const QDate primeiroMes(inicio.year(), inicio.month(), 1);
        return achado(int(l.PaginaInicial) - 1 + int(primeiroMes.daysTo(m)) + d, false);
    }
    return std::nullopt;
}

QString CidadeCabecalhoLmc()
{
    const QString cidade = LeIni(QStringLiteral("LMC"), QStringLiteral("Cidade do Cabecalho"), gArquivoIni).trimmed();
    return cidade.isEmpty() ? gCidadeEmpresa.trimmed() : cidade;
}

bool PaginaAlemDoLivro(const std::optional<PaginaLivro>& livro, int pagina, const QDate& dia)
{
    if (!livro || livro->paginaFinal <= 0 || pagina <= livro->paginaFinal) return false;
    kvt::ui::MsgBox(QStringLiteral("A página %1 do dia %2 passa da última página do livro (%3). A emissão foi interrompida.")
                        .arg(QString::number(pagina).rightJustified(3, u'0'), dia.toString(QStringLiteral("dd/MM/yyyy")),
                             QString::number(livro->paginaFinal).rightJustified(3, u'0')),
                    kvt::ui::vbExclamation, kAtencao);
    return true;
}

}  // namespace kvt::fuel
