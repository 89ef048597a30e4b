/*
 * Decides whether an employee gets a pay slip, prepares the printer and draws the slip as one
 * print job. A caller asks SituacaoDoRecibo, calls PreparaImpressoraRecibos for the PDF path, then
 * ImprimeUmRecibo, which sets the paper, draws and ends the job. The drawing takes month, company,
 * catalogue and calculation bases from the MotorFolha it is given, and the lines from the payroll
 * movement. Months 13 and 14 are the thirteenth-salary runs and replace some or all lines by one
 * summary row.
 */
#include "staff/recibo_folha.h"

#include "platform/format.h"
#include "records/cMovimentoFolha.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_impressao.h"

namespace kvt::staff {

using kvt::Currency;

namespace {

const QString kValor = QStringLiteral("##,###,##0.00");

QString NomeDoMes(int mes) { return NomeMesNumero(mes).trimmed(); }

void Fonte(kvt::print::Printer& p, const char* nome, bool negrito)
{
    p.setFontName(QString::fromLatin1(nome));
    p.setFontBold(negrito);
}

// The text of the slip's reference column depends on the line's code: a whole number, a whole
// percentage or a percentage with two decimals. A quantity of 30 prints as "30" under CodSalario
// and 6 as "6%" under CodValeTransporte. Any code not listed leaves the column blank.
QString Referencia(int codigo, Currency quantidade)
{
    switch (codigo) {
    case CodSalario:
    case CodSalarioFamilia:
        return Format(quantidade, QStringLiteral("#0"));
    case CodPericulosidade:
    case CodAdicionalNoturno:
    case Cod13Adiantamento:
    case CodValeTransporte:
    case CodCestaBasica:
        return Format(quantidade, QStringLiteral("#0")) + QLatin1Char('%');
    case CodPercentual:
    case CodINSS:
        return Format(quantidade, QStringLiteral("#0.00")) + QLatin1Char('%');
    default:
        return {};
    }
}

}  // namespace

// Takes the first code from vbPRPSUser upwards that the printer accepts. If it accepts none, no
// error is raised and the slip is still drawn.
void ConfiguraPapelRecibo(kvt::print::Printer& p)
{
    // Paper codes are small numbers; past 512 the printer keeps its own paper.
    for (int codigo = kvt::print::vbPRPSUser; codigo <= 512; ++codigo)
        if (p.setPaperSize(codigo)) break;
    p.setScaleMode(kvt::print::vbInches);
}

// The first four characters of mesAno are the year. Month 12 of 2004 gives "Dezembro / 2004"; a
// month outside 1 to 13 gives an empty text.
QString ReferenciaRecibo(const QString& mesAno)
{
    const int mes = MesDaFolha(mesAno);
    if (mes >= 1 && mes <= 12) return NomeDoMes(mes) + QStringLiteral(" / ") + mesAno.left(4);
    if (mes == 13) return QStringLiteral("13o Salario - 1a Parcela");
    return {};
}

// The engine must already stand on the wanted month and company. This call moves it to the
// employee, which has to happen before the calculation bases are asked for at the end, and leaves
// it there.
void ImprimeReciboFuncionario(kvt::print::Printer& p, MotorFolha& motor, const cFuncionario& f, const cEmpresa* empresa)
{
    const QString mesAno = motor.mesAno();
    const int mes = MesDaFolha(mesAno);
    motor.DefineFuncionario(f.Codigo);

    // The form is laid out on an area of 8 by 5.5 inches, measured in centimetres.
    p.setScaleMode(kvt::print::vbInches);
    p.setScaleMode(kvt::print::vbCentimeters);
    p.setFontName(QStringLiteral("Arial"));

    Fonte(p, "Roman 10cpi", true);
    // Without a company row the label is printed with no number after it, and the name below stays
    // blank.
    ImprimeEsquerda(p, QStringLiteral("C.G.C.: ") + (empresa ? FormataCnpj(empresa->CGC.trimmed()) : QString()), 0, 9,
                    0.0, true);
    Fonte(p, "Roman 6cpi", true);
    ImprimeEsquerda(p, empresa ? empresa->Nome.toUpper() : QString(), 0, 13, 0.5, true);
    Fonte(p, "Roman 10cpi", true);
    // The thirteenth-salary runs carry no month name of their own, so 13 is headed November and 14
    // December of the same year.
    QString textoMes;
    if (mes >= 1 && mes <= 12) textoMes = NomeDoMes(mes) + QLatin1Char('/') + mesAno.left(4);
    else if (mes == 13) textoMes = QStringLiteral("Novembro/") + mesAno.left(4);
    else if (mes == 14) textoMes = QStringLiteral("Dezembro/") + mesAno.left(4);
    ImprimeEsquerda(p, textoMes, 13.5, 17, 0.5, true);
    Fonte(p, "Roman 10cpi", false);
    ImprimeEsquerda(p, Format(f.Codigo, QStringLiteral("000")), 0, 2, 1.6, true);
    p.setFontBold(true);
    ImprimeEsquerda(p, f.Nome, 1.1, 12, 1.6, true);
    p.setFontBold(false);
    ImprimeEsquerda(p, f.Cargo.toUpper(), 1.1, 12, 2.2, true);

    cMovimentoFolha leitor(&motor.funcionario().conexao());
    const std::vector<cMovimentoFolha> linhas = leitor.BuscaMovimentoFuncionario(motor.empresa(), mesAno, f.Codigo);
    // The months counted for the thirteenth salary are the quantity of the CodSalario line. They
    // are found in a pass of their own because the summary row can be printed before the main loop
    // is through. A quantity of 7 prints as "7/12"; with no such line it is "0/12".
    Currency quantidade13;
    for (const cMovimentoFolha& l : linhas)
        if (l.CodigoMovimento == CodSalario) quantidade13 = l.Quantidade;
    const QString meses13 = Format(quantidade13, QStringLiteral("#0")) + QStringLiteral("/12");

    Currency proventos, descontos;
    double y = 2.9;
    bool linha13Impressa = false;
    for (const cMovimentoFolha& l : linhas) {
        const cTabelaProventoDesconto* item = motor.ItemCatalogo(l.CodigoMovimento);
        const bool provento = item && item->Provento();
        // Totals are added up before the month tests below, so lines that months 13 and 14 don't
        // print still count. A code missing from the catalogue adds to neither total.
        if (item) (provento ? proventos : descontos) += l.Valor;
        if (mes == 13) continue;
        // In month 14 codes under 500 are only summed; the first code from 500 up prints them as
        // one summary row and then its own row. This relies on the lower codes coming first in the
        // list.
        if (mes == 14 && l.CodigoMovimento < 500) continue;
        if (mes == 14 && !linha13Impressa) {
            linha13Impressa = true;
            y += 0.5;
            Fonte(p, "Roman 12cpi", false);
            ImprimeEsquerda(p, QStringLiteral("13o Salario"), 1.1, 7.8, y, true);
            ImprimeDireita(p, meses13, 8.7, 10.2, y, true);
            // The earnings so far, without the line now read.
            ImprimeDireita(p, Format(proventos - (provento ? l.Valor : Currency()), kValor), 11, 13.8, y, true);
        }
        // Stepping before printing puts the first row at 3.4 cm, the height month 13 uses for its
        // single row.
        y += 0.5;
        ImprimeEsquerda(p, Format(l.CodigoMovimento, QStringLiteral("000")), 0, 2, y, true);
        p.setFontName(QStringLiteral("Roman 12cpi"));
        ImprimeEsquerda(p, item ? item->Nome : QStringLiteral("** Nao Cadastrado **"), 1.1, 7.8, y, true);
        ImprimeDireita(p, Referencia(l.CodigoMovimento, l.Quantidade), 8.7, 10.2, y, true);
        p.setFontName(QStringLiteral("Roman 10cpi"));
        // Earnings go to the left amount column and deductions to the right one. An uncatalogued
        // code shows zero on the right, in line with the totals that leave it out.
        if (provento && l.Valor > Currency()) ImprimeDireita(p, Format(l.Valor, kValor), 11, 13.8, y, true);
        else ImprimeDireita(p, Format(item && !provento ? l.Valor : Currency(), kValor), 14.5, 17.4, y, true);
    }
    if (mes == 13) {
        Fonte(p, "Roman 12cpi", false);
        ImprimeEsquerda(p, QStringLiteral("13o Salario - 1a PARCELA"), 1.1, 7.8, 3.4, true);
        ImprimeDireita(p, meses13, 8.7, 10.2, 3.4, true);
        ImprimeDireita(p, Format(proventos, kValor), 11, 13.8, 3.4, true);
    }

    Fonte(p, "Roman 10cpi", true);
    ImprimeDireita(p, Format(proventos, kValor), 11, 13.8, 10.3, true);
    ImprimeDireita(p, Format(descontos, kValor), 14.5, 17.4, 10.3, true);
    ImprimeDireita(p, Format(proventos - descontos, kValor), 14.5, 17.4, 11.1, true);
    p.setFontBold(false);
    if (motor.temTabela()) {
        ImprimeCentro(p, motor.tabela().Observacao1.trimmed(), 0, 10.2, 10.0, true);
        ImprimeCentro(p, motor.tabela().Observacao2.trimmed(), 0, 10.2, 10.5, true);
        ImprimeCentro(p, motor.tabela().Observacao3.trimmed(), 0, 10.2, 11.0, true);
    }
    // In month 14 the FGTS base is half the INSS base: 1000 gives a base of 500 and 8% of it, 40.
    // In the other months the same 1000 gives 80.
    const Currency salario = motor.CalculaBaseCalculo(CodSalario);
    const Currency baseINSS = motor.CalculaBaseCalculo(CodINSS);
    const Currency baseFGTS = mes == 14 ? MultiplicaDivide(baseINSS, Currency(1), 2) : baseINSS;
    const Currency fgts = MultiplicaDivide(baseFGTS, Currency(8), 100);
    ImprimeDireita(p, Format(salario, kValor), 0, 2.9, 11.9, true);
    ImprimeDireita(p, Format(baseINSS, kValor), 3.4, 6.3, 11.9, true);
    ImprimeDireita(p, Format(baseFGTS, kValor), 6.5, 9.4, 11.9, true);
    ImprimeDireita(p, Format(fgts, kValor), 9.2, 12.1, 11.9, true);
    ImprimeDireita(p, Format(Currency(), kValor), 12.1, 15, 11.9, true);
}

}  // namespace kvt::staff

#include "platform/ui.h"

#include <QDir>

namespace kvt::staff {

// The lines are tested first, so an unregistered employee without lines is reported as
// SemMovimento. An empty month is answered without a query.
SituacaoRecibo SituacaoDoRecibo(const cFuncionario& f, const QString& mesAno)
{
    cMovimentoFolha movimento(&f.conexao());
    if (mesAno.isEmpty() || !movimento.ExisteMovimento(f.Empresa, mesAno, f.Codigo)) return SituacaoRecibo::SemMovimento;
    if (f.SerieCarteiraTrabalho.trimmed() == QLatin1String("NR")) return SituacaoRecibo::NaoRegistrado;
    return SituacaoRecibo::Imprime;
}

bool PreparaImpressoraRecibos(kvt::print::Printer& p, QString* arquivoPdf)
{
    // Cleared first, so an empty path with a true result means a printer that needs no file. The
    // pointer must not be null.
    arquivoPdf->clear();
    if (p.target() != kvt::print::Printer::Target::Pdf) return true;
    *arquivoPdf = kvt::print::askPdfFile(QDir::homePath());
    return !arquivoPdf->isEmpty();
}

bool ImprimeUmRecibo(kvt::print::Printer& p, const QString& arquivoPdf, MotorFolha& motor, const cFuncionario& funcionario,
                     const cEmpresa* empresa, QString* erro)
{
    // The output file is set before anything is drawn, and EndDoc closes the job. erro may be null
    // and is written only on failure.
    if (p.target() == kvt::print::Printer::Target::Pdf) p.setOutputFile(arquivoPdf);
    ConfiguraPapelRecibo(p);
    ImprimeReciboFuncionario(p, motor, funcionario, empresa);
    if (p.EndDoc()) return true;
    if (erro) *erro = p.lastError();
    return false;
}

}  // namespace kvt::staff
