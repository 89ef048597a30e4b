#include "pumps/consulta_combustivel.h"

#include "fiscal/kvt_fiscal.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cMedicaoCombustivel.h"
#include "records/cMovimentoAfericao.h"
#include "records/cMovimentoBomba.h"
#include "shell/event_wiring.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_pesquisa.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_tela_pesquisa.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <vector>

namespace kvt::pumps {

struct ColunaConsulta {
    kvt::shell::ColunaGrade grade;
    const char* expressao;     // the select item, as the system writes it
    bool moeda;
};

struct MembroConsulta {
    const char* nome;
    const char* titulo;
    std::vector<ColunaConsulta> colunas;
    const char* ordem;
    std::vector<int> resultado;   // grid columns answered, in order
    bool gradeOcultaAoEncher;
    bool listasAbrem;
};

namespace {

constexpr Qt::Alignment C = Qt::AlignCenter, R = Qt::AlignRight | Qt::AlignVCenter, L = Qt::AlignLeft | Qt::AlignVCenter;

const MembroConsulta kBomba{
    "consulta_movimento_bomba",
    "Consulta Movimento de Bombas",
    {{{"Data do Movimento", 1500, C}, "Data", false},
     {{"Período", 700, C}, "Periodo", false},
     {{"Número da Ilha", 800, C}, "[Numero da Ilha]", false},
     {{"SubCaixa", 800, R}, "SubCaixa", false},
     {{"Código da Bomba", 600, R}, "[Codigo da Bomba]", false},
     {{"Abertura", 1200, R}, "Abertura", true},
     {{"Encerrante", 1200, R}, "Encerrante", true},
     {{"Litros Vendidos", 1200, R}, "[Quantidade da Saida]", true},
     {{"Preço de Custo", 1200, R}, "[Preco de Custo]", true},
     {{"Preço de Venda", 1250, R}, "[Preco de Venda]", true},
     {{"Total da Venda", 1200, R}, "[Preco de Venda] * [Quantidade da Saida] AS TotalVenda", true},
     {{"Tipo de Combustível", 1800, C}, "[Tipo de Combustivel]", false}},
    " ORDER BY Data, Periodo, [Numero da Ilha], SubCaixa, [Codigo da Bomba]",
    {0, 1, 2, 4, 3},
    true,
    false};

const MembroConsulta kAfericao{
    "consulta_movimento_afericao",
    "Consulta Movimento de Aferição/Transferência",
    {{{"Data Movimento", 1400, C}, "Data", false},
     {{"Período", 700, C}, "Periodo", false},
     {{"Bomba", 600, R}, "[Codigo da Bomba]", false},
     {{"Quantidade", 1000, R}, "Quantidade", true},
     {{"Total da Venda", 1200, R}, "[Preco de Venda] * Quantidade AS TotalVenda", true},
     {{"Combustível", 1000, L}, "[Tipo de Combustivel]", false},
     {{"Transferência", 1100, C}, "[Transferencia]", false}},
    " ORDER BY Data, Periodo, [Codigo da Bomba]",
    {0, 1, 2, 6},
    false,
    true};

const MembroConsulta kMedicao{
    "consulta_medicao_combustiveis",
    "Consulta de Medição de Combustíveis",
    {{{"Data", 1000, C}, "Data", false},
     {{"N.Tanque", 800, C}, "[Numero do Tanque]", false},
     {{"Tipo de Combustível", 1600, C}, "[Tipo de Combustivel]", false},
     {{"Quantidade", 1000, R}, "Quantidade", true},
     {{"Observação 1", 1800, R}, "[Observacao 1]", false},
     {{"Observação 2", 1800, R}, "[Observacao 2]", false},
     {{"Observação 3", 1800, R}, "[Observacao 3]", false}},
    " ORDER BY Data, [Numero do Tanque]",
    {0, 1},
    false,
    true};

const MembroConsulta& membroDe(consulta_combustivel::Membro m)
{
    switch (m) {
    case consulta_combustivel::Membro::MovimentoBomba: return kBomba;
    case consulta_combustivel::Membro::MovimentoAfericao: return kAfericao;
    case consulta_combustivel::Membro::MedicaoCombustiveis: break;
    }
    return kMedicao;
}

// The member's table for the logged-in user and the caption's suffix.
std::pair<QString, QString> tabelaDoUsuario(consulta_combustivel::Membro membro)
{
    const bool lmc = gNomeUsuario == u"L.M.C.";
    switch (membro) {
    case consulta_combustivel::Membro::MovimentoBomba:
        if (lmc) return {QStringLiteral("Movimento_Bomba_LMC"), QStringLiteral(" - LMC")};
        if (gNomeUsuario.toUpper() == u"CUPOM FISCAL" || EcfInstalada())
            return {QStringLiteral("Movimento_Bomba_Cupom"), QStringLiteral(" - ECF")};
        return {QStringLiteral("Movimento_Bomba"), QString()};
    case consulta_combustivel::Membro::MovimentoAfericao:
        return {lmc ? QStringLiteral("Movimento_Afericao_LMC") : QStringLiteral("Movimento_Afericao"), QString()};
    case consulta_combustivel::Membro::MedicaoCombustiveis: break;
    }
    return {lmc ? QStringLiteral("MedicaoCombustivelLMC") : QStringLiteral("MedicaoCombustivel"),
            lmc ? QStringLiteral(" - LMC") : QString()};
}

const kvt::records::Tabela& declaracaoDe(consulta_combustivel::Membro membro)
{
    switch (membro) {
    case consulta_combustivel::Membro::MovimentoBomba: return cMovimentoBomba::declaracao();
    case consulta_combustivel::Membro::MovimentoAfericao: return cMovimentoAfericao::declaracao();
    case consulta_combustivel::Membro::MedicaoCombustiveis: break;
    }
    return cMedicaoCombustivel::declaracao();
}

kvt::shell::DefinicaoPesquisa definicaoConsulta(consulta_combustivel::Membro membro)
{
    const MembroConsulta& m = membroDe(membro);
    const auto [tabela, sufixo] = tabelaDoUsuario(membro);
    const kvt::records::Tabela& declaracao = declaracaoDe(membro);
    kvt::shell::DefinicaoPesquisa d{.nome = QString::fromLatin1(m.nome),
                                    .titulo = QString::fromUtf8(m.titulo) + sufixo,
                                    .nomeGrade = QStringLiteral("MSFlexGrid1"),
                                    .tabela = &declaracao,
                                    .ordem = QString::fromLatin1(m.ordem),
                                    .resposta = m.resultado,
                                    .chaveCondicao = QString::fromLatin1(m.nome),
                                    .ausente = kvt::shell::ItemAusente::UltimoDaLista,
                                    .erroDoBanco = true,
                                    .qualificada = false,
                                    .alinhaTitulos = true,
                                    .ocultaAoEncher = m.gradeOcultaAoEncher,
                                    .listasAbrem = m.listasAbrem,
                                    .teclasNumericas = true,
                                    .saiLimpa = true,
                                    .tamanho = {960, 480}};
    QStringList itens;
    for (const ColunaConsulta& c : m.colunas) {
        itens << QString::fromLatin1(c.expressao);
        d.colunas.push_back(c.grade);
        QString nome = QString::fromLatin1(c.expressao);
        nome.remove(u'[').remove(u']');
        const kvt::records::Coluna* col = declaracao.coluna(nome);
        d.tipos.push_back(c.moeda ? kvt::records::Tipo::Moeda : col ? col->tipo : kvt::records::Tipo::Texto);
    }
    d.sql = QStringLiteral("SELECT ") + itens.join(QStringLiteral(", ")) + QStringLiteral("  FROM [") + tabela +
            QStringLiteral("] WHERE Empresa = ?   AND ");
    return d;
}

}  // namespace

consulta_combustivel::consulta_combustivel(Membro membro, QWidget* parent)
    : TelaPesquisa(definicaoConsulta(membro), parent), tabela_(tabelaDoUsuario(membro).first)
{
    MSFlexGrid1 = grade();
    if (membroDe(membro).gradeOcultaAoEncher)
        MSFlexGrid1->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
}

}  // namespace kvt::pumps
