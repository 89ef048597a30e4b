#include "fiscal/emissao_cupom_complementar_relatorio.h"

#include "platform/format.h"
#include "shell/kvt_relatorio_datas.h"
#include "shell/kvt_variaveis_globais.h"

namespace kvt::fiscal {

using kvt::Currency;
using kvt::shell::LinhaModelo;

namespace {

const QString kSeparadorComplementar = kvt::shell::Regua(137, {8, 52, 56, 67, 83, 94, 110, 121});
const QString kVaziaComplementar = kvt::shell::Moldura(137, {8, 52, 56, 67, 83, 94, 110, 121});
const QString kRodapeComplementar = kvt::shell::Regua(137, {56, 67, 83, 94, 110, 121});

const QString kQtdCupom = QStringLiteral("###,##0.00");
const QString kQtdVenda = QStringLiteral("###,###,##0.00");
const QString kValor = QStringLiteral("###,###,##0.00");

// A figure as its column prints it: to the format's decimals, half away from zero.
Currency impresso(Currency v, const QString& formato)
{
    const qsizetype ponto = formato.indexOf(u'.');
    return v.round(ponto < 0 ? 0 : int(formato.size() - ponto - 1), kvt::Rounding::HalfAwayFromZero);
}

// The figures stand between bars: ten columns for a quantity, fifteen for a value.
QString quantidade(Currency v, const QString& formato) { return kvt::shell::FiguraNaColuna(v, formato, 10); }
QString valor(Currency v) { return kvt::shell::FiguraNaColuna(v, kValor, 15); }

}  // namespace

QString RelatorioCupomComplementar::LinhaPeriodo(const QString& titulo, int colunaInicial, const QDate& inicial,
                                                 const QDate& final, const QDate& emissao)
{
    using kvt::shell::DataTexto;
    return LinhaModelo(kvt::shell::Moldura(137))
        .escreve(3, titulo)
        .escreve(colunaInicial, DataTexto(inicial))
        .escreve(colunaInicial + 10, QStringLiteral(" A "))
        .escreve(colunaInicial + 13, DataTexto(final))
        .escreve(colunaInicial + 23, QStringLiteral("."))
        .direita(123, gCidadeEmpresa.trimmed())
        .escreve(124, QStringLiteral(", "))
        .escreve(126, DataTexto(emissao));
}

void RelatorioCupomComplementar::produto(const LinhaRelatorioComplementar& l)
{
    if (!roteiro_.aberto()) {
        roteiro_.abre();
        cabecalho();
    } else if (roteiro_.linhas() >= 60) {
        roteiro_.cabecalho(kvt::shell::ComBanner(kSeparadorComplementar, 12));
        roteiro_.diretiva(QStringLiteral("@@Printer.NewPage"));
        cabecalho();
    }
    soma_.quantidadeCupom += impresso(l.quantidadeCupom, kQtdCupom);
    soma_.valorCupom += impresso(l.valorCupom, kValor);
    soma_.quantidadeVenda += impresso(l.quantidadeVenda, kQtdVenda);
    soma_.valorVenda += impresso(l.valorVenda, kValor);
    soma_.quantidadeComplementar += impresso(l.quantidadeComplementar, modelo_.formatoComplementar);
    soma_.valorComplementar += impresso(l.valorComplementar, kValor);
    roteiro_.fonte(QStringLiteral("Sans Serif 17cpi"));
    roteiro_.imprime(LinhaModelo(kVaziaComplementar)
                         .direita(modelo_.fimCodigo, Format(l.codigo, modelo_.formatoCodigo))
                         .escreve(10, l.nome, 40)
                         .escreve(53, l.unidade, 3)
                         .direita(66, quantidade(l.quantidadeCupom, kQtdCupom))
                         .direita(82, valor(l.valorCupom))
                         .direita(93, quantidade(l.quantidadeVenda, kQtdVenda))
                         .direita(109, valor(l.valorVenda))
                         .direita(120, quantidade(l.quantidadeComplementar, modelo_.formatoComplementar))
                         .direita(136, valor(l.valorComplementar)));
}

void RelatorioCupomComplementar::total()
{
    const LinhaRelatorioComplementar& s = soma_;
    const QString y = QStringLiteral("@@Printer.CurrentY = y_local");
    roteiro_.cabecalho(kSeparadorComplementar);
    roteiro_.diretiva(QStringLiteral("@@y_local = Printer.CurrentY"));
    roteiro_.diretiva(QStringLiteral("@@ImprimeTexto \"  \", 1, 2, 2, 1"));
    roteiro_.diretiva(y);
    roteiro_.negrito(true);
    roteiro_.cabecalho(LinhaModelo(kvt::shell::Moldura(137, {56, 67, 83, 94, 110, 121}))
                           .escreve(33, QStringLiteral("*** TOTAL DO RELATORIO"))
                           .direita(66, quantidade(s.quantidadeCupom, kQtdCupom))
                           .direita(82, valor(s.valorCupom))
                           .direita(93, quantidade(s.quantidadeVenda, kQtdVenda))
                           .direita(109, valor(s.valorVenda))
                           .direita(120, quantidade(s.quantidadeComplementar, modelo_.formatoComplementar))
                           .direita(136, valor(s.valorComplementar)));
    roteiro_.diretiva(y);
    roteiro_.diretiva(QStringLiteral("@@Printer.Print \" \""));
    roteiro_.negrito(false);
    roteiro_.cabecalho(kvt::shell::ComBanner(kRodapeComplementar, 5));
    roteiro_.fonte(QStringLiteral("Draft 10cpi"));
    roteiro_.cabecalho(QStringLiteral(" "));
}

void RelatorioCupomComplementar::cabecalho()
{
    roteiro_.iniciaPagina();
    roteiro_.diretiva(QStringLiteral("@@Printer.Print \" \""));
    roteiro_.fonte(QStringLiteral("Sans Serif 17cpi"));
    roteiro_.diretiva(QStringLiteral("@@Printer.CurrentY = 0"));
    roteiro_.cabecalho(kvt::shell::Regua(137));
    roteiro_.negrito(true);
    roteiro_.cabecalho(LinhaModelo(kvt::shell::Moldura(137))
                           .escreve(3, gNomeEmpresa, 40)
                           .escreve(125, QStringLiteral("Página: "))
                           .escreve(133, Format(roteiro_.pagina(), QStringLiteral("000"))));
    roteiro_.negrito(false);
    roteiro_.cabecalho(modelo_.linhaPeriodo);
    roteiro_.fonte(QStringLiteral("Sans Serif 17cpi"));
    for (const char* l :
         {"+------+-------------------------------------------+---+--------------------------+--------------------------+--------------------------+",
          "|CODIGO|                                           |   | C U P O M    F I S C A L |        V E N D A S       |   CUPOM   COMPLEMENTAR   |",
          "|  DO  | DISCRIMINAÇÃO DOS PRODUTOS                |UN.+----------+---------------+----------+---------------+----------+---------------+",
          "| PROD.|                                           |   |QUANTIDADE|   V A L O R   |QUANTIDADE|   V A L O R   |QUANTIDADE|   V A L O R   |"})
        roteiro_.cabecalho(QString::fromUtf8(l));
    roteiro_.cabecalho(kVaziaComplementar);
    roteiro_.cabecalho(kSeparadorComplementar);
}

}  // namespace kvt::fiscal
