#include "payables/cheque_impressao.h"

#include "platform/format.h"
#include "platform/ui.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/tela_cadastro.h"

#include <QRegularExpression>
#include <optional>

namespace kvt::payables {

namespace {

// A width that never grows (a font without the character) cannot loop for ever.
constexpr int kMaximoAsteriscos = 400;

QString chaveCheques(const char* chave)
{
    return LeIni(QStringLiteral("CHEQUES"), QString::fromUtf8(chave), gArquivoIni).trimmed();
}

QStringList lista(const QString& texto)
{
    QStringList out;
    for (const QString& s : texto.split(u';', Qt::SkipEmptyParts))
        if (!s.trimmed().isEmpty()) out << s.trimmed();
    return out;
}

void escreve(kvt::print::Printer& p, double x, double y, const QString& texto)
{
    p.setCurrentX(x);
    p.setCurrentY(y);
    p.Print(texto);
}

// The page in centimetres in the cheque's font, and the words fitted to the first line; words
// that fit neither size are told, and nothing is drawn.
std::optional<ExtensoAjustado> iniciaCheque(kvt::print::Printer& p, const QString& fonte, const QString& palavras,
                                            double maior, double menor, const LarguraTexto& largura)
{
    p.setScaleMode(kvt::print::vbCentimeters);
    p.setFontName(fonte);
    const ExtensoAjustado extenso = AjustaExtenso(palavras, maior, menor, largura);
    if (!extenso.cabe) {
        AvisaExtensoLongo(extenso.largura);
        return std::nullopt;
    }
    return extenso;
}

struct Posicao {
    double x, y;
};

// The date of the cheque: the day, the month's name and the year's two digits.
void escreveData(kvt::print::Printer& p, const QDate& data, Posicao dia, Posicao mes, Posicao ano)
{
    escreve(p, dia.x, dia.y, u' ' + QString::number(data.day()));
    escreve(p, mes.x, mes.y, Format(data, QStringLiteral("mmmm")));
    escreve(p, ano.x, ano.y, Format(data, QStringLiteral("yy")));
}

}  // namespace

LarguraTexto LarguraNaImpressora(kvt::print::Printer& p)
{
    return [&p](const QString& texto, double pontos) {
        p.setFontSize(pontos);
        return p.TextWidth(texto);
    };
}

ExtensoAjustado AjustaExtenso(const QString& extenso, double tamanhoMaior, double tamanhoMenor,
                              const LarguraTexto& largura, double limite)
{
    ExtensoAjustado a;
    a.tamanho = tamanhoMaior;
    a.largura = largura(extenso, a.tamanho);
    if (a.largura > limite) {
        a.tamanho = tamanhoMenor;
        a.largura = largura(extenso, a.tamanho);
        if (a.largura > limite) return a;
    }
    a.cabe = true;
    a.linha = QStringLiteral("( ") + extenso;
    double w = a.largura;
    for (int i = 0; w < limite && i < kMaximoAsteriscos; ++i) {
        a.linha += u'*';
        w = largura(a.linha, a.tamanho);
    }
    return a;
}

QString LinhaAsteriscos(double tamanho, const LarguraTexto& largura, double limite)
{
    QString linha;
    for (int i = 0; largura(linha, tamanho) < limite && i < kMaximoAsteriscos; ++i) linha += u'*';
    return linha;
}

void AvisaExtensoLongo(double largura)
{
    kvt::ui::MsgBox(QStringLiteral("Tamanho da String = ") + Format(largura, QStringLiteral("0.####")),
                    kvt::ui::vbInformation, QStringLiteral("Extenso muito longo!"));
}

ResultadoCheque ImprimeChequeLayout(kvt::print::Printer& p, const cConfiguracaoCheque& c, const ChequeImpresso& cheque, bool copia,
                         TipoCheque tipo, const QString& historicoTeste, const LarguraTexto& dada)
{
    const LarguraTexto largura = dada ? dada : LarguraNaImpressora(p);
    const auto ajustado = iniciaCheque(p, QStringLiteral("Times New Roman"), cheque.extenso, 12, 10, largura);
    if (!ajustado) return ResultadoCheque::ExtensoLongo;
    const ExtensoAjustado& extenso = *ajustado;
    const bool teste = !historicoTeste.isEmpty() && cheque.historico == historicoTeste;
    const bool folha = tipo == TipoCheque::FolhaAvulsa;
    const auto d = [](const kvt::Currency& v) { return v.toDouble(); };
    // Shifts of the test leaves: (dx, dy) per item.
    const double sobeLinha2 = teste ? 0.2 : 0;
    const double sobeFavorecido = teste && folha ? 0.3 : 0;
    const double sobeData = teste && folha ? 0.6 : 0;
    const double direitaData = teste && folha ? 0.2 : 0;

    p.setFontSize(12);
    escreve(p, 1.7, 1.0, QStringLiteral(" "));   // starts the page
    p.setFontSize(extenso.tamanho);
    escreve(p, d(c.ColunaExtenso), d(c.LinhaExtenso), extenso.linha);
    p.setFontSize(16);
    escreve(p, d(c.ColunaValor), d(c.LinhaValor), Format(cheque.valor, QStringLiteral("###,##0.00")));
    if (copia) {
        escreve(p, 0, d(c.LinhaValor), QStringLiteral("C/C: ") + cheque.contaCodigo);
        escreve(p, d(c.ColunaValor) - 8, d(c.LinhaValor), QStringLiteral("Ch. N. ") + cheque.numero);
    }
    const QString linha2 = LinhaAsteriscos(12, largura, 15.5);
    p.setFontSize(12);
    escreve(p, d(c.ColunaExtenso2), d(c.LinhaExtenso2) - sobeLinha2, linha2);
    p.setFontSize(14);
    escreve(p, d(c.ColunaFavorecido), d(c.LinhaFavorecido) - sobeFavorecido, cheque.favorecido);
    escreve(p, d(c.ColunaCidade), d(c.LinhaCidade) - sobeData, gCidadeEmpresa);
    escreveData(p, cheque.emissao, {d(c.ColunaDia) + direitaData, d(c.LinhaDia) - sobeData},
                {d(c.ColunaMes) + direitaData, d(c.LinhaMes) - sobeData}, {d(c.ColunaAno) + direitaData, d(c.LinhaAno) - sobeData});
    if (copia) {
        escreve(p, d(c.ColunaCidade) + 2, d(c.LinhaCidade) + 1, gNomeEmpresa);
        escreve(p, 0, d(c.LinhaCidade) + 1.5, cheque.contaNome);
    }
    if (cheque.vencimento.isValid()) {
        p.setFontSize(16);
        escreve(p, 11.5, 5.8, QStringLiteral("BOM P/ ") + Format(cheque.vencimento, QStringLiteral("dd/mm/yyyy")));
    }
    if (cheque.cruzado) {
        p.Line(9.5, 0, 4.0, 6.0);
        p.Line(10.5, 0, 5.0, 6.0);
    }
    return p.EndDoc() ? ResultadoCheque::Impresso : ResultadoCheque::Falhou;
}

ResultadoCheque ImprimeChequeFormularioContinuo(kvt::print::Printer& p, const ChequeFormularioImpresso& cheque,
                                     const QString& cidade, const LarguraTexto& dada)
{
    p.setPaperSize(kvt::print::vbPRPSUser);   // the form's own size where the printer takes it
    const LarguraTexto largura = dada ? dada : LarguraNaImpressora(p);
    const auto ajustado = iniciaCheque(p, QStringLiteral("Roman"), cheque.extenso, 14, 12, largura);
    if (!ajustado) return ResultadoCheque::ExtensoLongo;
    const ExtensoAjustado& extenso = *ajustado;
    const QString linha2 = LinhaAsteriscos(14, largura, 16.2);
    p.setFontSize(14);
    escreve(p, 2.0, 0.9, QStringLiteral("."));   // starts the page
    p.setFontSize(16);
    escreve(p, 14.0, 0, cheque.valorTexto);
    p.setFontSize(extenso.tamanho);
    escreve(p, 2.0, 0.9, extenso.linha);
    p.setFontSize(14);
    escreve(p, 0, 1.8, linha2);
    escreve(p, 0.5, 2.5, cheque.favorecido);
    escreve(p, 8.5, 3.4, cidade);
    escreveData(p, cheque.emissao, {10.8, 3.4}, {12.0, 3.4}, {15.8, 3.4});
    return p.EndDoc() ? ResultadoCheque::Impresso : ResultadoCheque::Falhou;
}

void AvisaFalhaImpressao(const kvt::print::Printer& p)
{
    if (!p.cancelled()) kvt::ui::MsgBox(p.lastError(), kvt::ui::vbCritical, QStringLiteral("Erro de Impressão!"));
}

void ImprimeChequeNaImpressora(const QString& tela, bool audita,
                               const std::function<ResultadoCheque(kvt::print::Printer&)>& desenha)
{
    if (audita) GravaAuditoria(1, tela, kvt::shell::AuditoriaImprimir, QString());
    kvt::print::Printer& p = ::Printer();
    if (desenha(p) == ResultadoCheque::Falhou) AvisaFalhaImpressao(p);
}

QString HistoricoTesteCheque() { return chaveCheques("Historico Teste"); }
QStringList UsuariosListaFuncionarios() { return lista(chaveCheques("Usuarios Funcionarios")); }
QStringList ImpressorasChequeFormulario() { return lista(chaveCheques("Impressoras Formulario")); }

bool UsuarioAbreFuncionarios(const QString& nomeUsuario)
{
    for (const QString& padrao : UsuariosListaFuncionarios()) {
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(padrao),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(nomeUsuario.trimmed()).hasMatch()) return true;
    }
    return false;
}

}  // namespace kvt::payables
