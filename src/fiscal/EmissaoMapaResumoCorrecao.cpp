#include "fiscal/EmissaoMapaResumoCorrecao.h"

#include "platform/format.h"
#include "platform/ui.h"
#include "shell/kvt_variaveis_globais.h"

#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace kvt::fiscal {

namespace {

const CabecalhoLivro& cabecalhoBase()
{
    static const CabecalhoLivro c{
        .titulo = QStringLiteral("MAPA RESUMO E.C.F.    ( C O R R E Ç Ã O )                    "),
        .numero = {},
        .data = {},
        .regrasSubtitulo = {{2.8, 5}, {13, 26}},
        .colunasInteiras = {0.8, 1.8, 2.8, 5, 7, 9, 11, 13, 20.2},
        .colunasInferiores = {3.5, 14.8, 16.6, 18.4, 22, 23.8},
        .titulos = {{0, 0.8, "DIA", 2.3},
                    {0.8, 1.8, "CONT.", 1.9}, {0.8, 1.8, "RED.", 2.3}, {0.8, 1.8, "Z", 2.7},
                    {1.8, 2.8, "COO", 2.2}, {1.8, 2.8, "FINAL", 2.6},
                    {2.8, 5, "DOCUMENTO", 1.8}, {2.8, 5, "PRÉ-IMPRESSO", 2.2},
                    {2.8, 3.5, "SER.", 2.7}, {3.5, 5, "N. ORDEM", 2.7},
                    {5, 7, "VENDA", 2.2}, {5, 7, "BRUTA", 2.6},
                    {7, 9, "DESCONTO E", 2.2}, {7, 9, "CANCELAM.", 2.6},
                    {9, 11, "TOTALIZ.", 2.2}, {9, 11, "DE ISS", 2.6},
                    {11, 13, "VALOR", 2.2}, {11, 13, "CONTÁBIL", 2.6},
                    {13, 20.2, "BASE DE CÁLCULO", 2.0},
                    {13, 14.8, "ISENTAS", 2.55},
                    {14.8, 16.6, "NÃO TRIB.", 2.55},
                    {16.6, 18.4, "S.T.", 2.55},
                    {18.4, 20.2, "17%", 2.55},
                    {20.2, 26, "VENDA CONCILIADA", 2.0},
                    {20.2, 22, "Produto", 2.55}, {20.2, 22, "E.C.F.", 2.85},
                    {22, 23.8, "Combustível", 2.55}, {22, 23.8, "L.M.C.", 2.85},
                    {23.8, 26, "Total", 2.55}, {23.8, 26, "Conciliado", 2.85}}};
    return c;
}

constexpr double kColunasLinha[] = {0, 0.8, 1.8, 2.8, 3.5, 5, 7, 9, 11, 13, 14.8, 16.6, 18.4, 20.2, 22, 23.8, 26};
const std::vector<double> kColunasTotais = {5, 7, 9, 11, 13, 14.8, 16.6, 18.4, 20.2, 22, 23.8};

}  // namespace

EmissaoMapaResumoCorrecao::EmissaoMapaResumoCorrecao(QWidget* parent)
    : TelaEmissaoMapaResumo("EmissaoMapaResumoCorrecao", QStringLiteral("Emissão do Mapa Resumo do ECF (Correção)"),
                            parent),
      medicao_(std::make_unique<cMedicaoCombustivel>())
{
    medicao_->setTabela(QStringLiteral("MedicaoCombustivelLMC"));
    encadeiaEnter({msk_data, msk_data_i, msk_data_f});
    terminaLayout();
}

EmissaoMapaResumoCorrecao::~EmissaoMapaResumoCorrecao() = default;

void EmissaoMapaResumoCorrecao::liberaObjetos()
{
    empresa_.reset();
    medicao_.reset();
}

void EmissaoMapaResumoCorrecao::ImprimeMapaResumo()
{
    if (!PreparaImpressao()) return;
    ImprimeCabecalho();
    ImprimeMovimento();
    ImprimeRodape();
    cmd_sair->setFocus();
}

bool EmissaoMapaResumoCorrecao::PreparaImpressao()
{
    imprime_ = 1;
    if (!LeMargensMapaResumo(margens_)) return false;
    Y_ = margens_.superior;
    totais_ = {};
    if (!medicao_) {
        medicao_ = std::make_unique<cMedicaoCombustivel>();
        medicao_->setTabela(QStringLiteral("MedicaoCombustivelLMC"));
    }
    // Read before anything is drawn, so a failed query leaves no half-printed sheet.
    rs_ = gConexao->AbreRecordset(
        R"(SELECT Data, [Contador de Reducoes Z], [Contagem de Operacao Final], [Totalizador Geral Inicial],
                  [Totalizador Geral Final], [Cancelamento de Item], [Valor Contabil], [Isentas Nao Tributadas],
                  [Substituicao Tributaria], [ICMS 17], [Valor Combustivel], [Valor Produto]
             FROM MapaResumoCorrecao
            WHERE Empresa = ? AND Data BETWEEN ? AND ?
            ORDER BY Data)",
        {gEmpresa, dataInicial(), dataFinal()});
    if (rs_.failed()) {
        kvt::ui::MsgBox("Não foi possível ler o Mapa Resumo: " + rs_.error(), kvt::ui::vbCritical,
                        QStringLiteral("Atenção!"));
        rs_ = {};
        return false;
    }
    return true;
}

void EmissaoMapaResumoCorrecao::ImprimeCabecalho()
{
    if (!empresa_) empresa_ = std::make_unique<cEmpresa>();
    CabecalhoLivro c = cabecalhoBase();
    const QDate di = dataInicial();
    c.numero = Format(di.month(), QStringLiteral("00")) + u'/' + Format(di.year(), QStringLiteral("0000"));
    c.data = msk_data_f->text();
    Y_ = ImprimeCabecalhoLivro(ImpressoraMapaResumo(), margens_.esquerda, Y_, c, *empresa_);
}

void EmissaoMapaResumoCorrecao::ImprimeMovimento()
{
    for (rs_.moveFirst(); !rs_.eof(); rs_.moveNext()) ImprimeLinha();
    rs_ = {};
}

void EmissaoMapaResumoCorrecao::ImprimeLinha()
{
    kvt::print::Printer& p = ImpressoraMapaResumo();
    // A range longer than a month goes on to another sheet, as the book does.
    if (Y_ > 16) {
        p.NewPage();
        Y_ = margens_.superior;
        ImprimeCabecalho();
    }
    PaginaMapaResumo pg(p, margens_.esquerda, 0, imprime_ != 0);
    pg.fonte(8, false);
    Y_ = ProximaLinhaLivro(Y_);
    for (double x : kColunasLinha) pg.vertical(x, Y_, Y_ + 0.5);
    pg.horizontal(0, 26, Y_ + 0.5);

    const auto moeda = [&](const char* c) { return rs_.field(QString::fromUtf8(c)).toCurrency(); };
    const QDate data = rs_.field("Data").toDate();
    // The discount of day D is booked on the LMC measurement of D + 1.
    const kvt::Currency descontoLmc =
        data.isValid() ? medicao_->TotalizaDescontoDiaAnterior(gEmpresa, data.addDays(1), data.addDays(1), QStringLiteral(""))
                       : kvt::Currency();
    const kvt::Currency vendaBruta = moeda("Totalizador Geral Final") - moeda("Totalizador Geral Inicial");
    const kvt::Currency produto = moeda("Valor Produto");
    const kvt::Currency combustivel = moeda("Valor Combustivel") - descontoLmc;
    const kvt::Currency conciliado = produto + combustivel;
    const double y = Y_ + 0.15;
    pg.centro(Format(data.day(), QStringLiteral("00")), 0, 0.8, y);
    pg.direita(Format(rs_.field("Contador de Reducoes Z").toInt(), QStringLiteral("#####0")), 0.8, 1.8, y);
    pg.direita(Format(rs_.field("Contagem de Operacao Final").toInt(), QStringLiteral("#####0")), 1.8, 2.8, y);
    pg.direita(FormataValorMapa(vendaBruta), 5, 7, y);
    pg.direita(FormataValorMapa(moeda("Cancelamento de Item")), 7, 9, y);
    pg.direita(FormataValorMapa({}), 9, 11, y);
    pg.direita(FormataValorMapa(moeda("Valor Contabil")), 11, 13, y);
    pg.direita(FormataValorMapa(moeda("Isentas Nao Tributadas")), 13, 14.8, y);
    pg.direita(FormataValorMapa({}), 14.8, 16.6, y);
    pg.direita(FormataValorMapa(moeda("Substituicao Tributaria")), 16.6, 18.4, y);
    pg.direita(FormataValorMapa(moeda("ICMS 17")), 18.4, 20.2, y);
    pg.direita(FormataValorMapa(produto), 20.2, 22, y);
    pg.direita(FormataValorMapa(combustivel), 22, 23.8, y);
    pg.direita(FormataValorMapa(conciliado), 23.8, 26, y);

    totais_.vendaBruta += vendaBruta;
    totais_.cancelamentos += moeda("Cancelamento de Item");
    totais_.valorContabil += moeda("Valor Contabil");
    totais_.isentas += moeda("Isentas Nao Tributadas");
    totais_.substituicao += moeda("Substituicao Tributaria");
    totais_.icms17 += moeda("ICMS 17");
    totais_.produtoEcf += produto;
    totais_.combustivelLmc += combustivel;
    totais_.totalConciliado += conciliado;
}

void EmissaoMapaResumoCorrecao::ImprimeRodape()
{
    PaginaMapaResumo pg(ImpressoraMapaResumo(), margens_.esquerda, 0, imprime_ != 0);
    ImprimeTotaisRodapeLivro(pg, Y_,
                             {{5, 7, totais_.vendaBruta}, {7, 9, totais_.cancelamentos}, {9, 11, {}},
                              {11, 13, totais_.valorContabil}, {13, 14.8, totais_.isentas}, {14.8, 16.6, {}},
                              {16.6, 18.4, totais_.substituicao}, {18.4, 20.2, totais_.icms17},
                              {20.2, 22, totais_.produtoEcf}, {22, 23.8, totais_.combustivelLmc},
                              {23.8, 26, totais_.totalConciliado}},
                             kColunasTotais, QString(), QString(), true);
}

}  // namespace kvt::fiscal
