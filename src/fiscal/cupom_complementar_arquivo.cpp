#include "fiscal/cupom_complementar_arquivo.h"

#include "platform/codec.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "shell/kvt_variaveis_globais.h"

namespace kvt::fiscal {

using kvt::Currency;

namespace {

const QString kPasta = QStringLiteral("\\VB5\\KVT\\DATA\\");

QString zeros(int digitos) { return QString(digitos, u'0'); }

// "0000000000.00" and the like: `inteiros` integer digits and `casas` decimals.
QString padrao(int inteiros, int casas) { return zeros(inteiros) + u'.' + zeros(casas); }

QString semSeparador(Currency v, const QString& p) { return Format(v, p).remove(u','); }

QString ajustado(const QString& texto, int largura) { return texto.left(largura).leftJustified(largura, u' '); }

Currency potencia(int digitos)
{
    long long v = 1;
    for (int i = 0; i < digitos; ++i) v *= 10;
    return Currency(v);
}

// A number field of the file: digits, one comma, digits; the widths as the layout gives them.
bool numero(const QString& campo, int casas, Currency& valor)
{
    const int virgula = campo.indexOf(u',');
    if (virgula < 0 || campo.size() - virgula - 1 != casas) return false;
    for (int i = 0; i < campo.size(); ++i)
        if (i != virgula && !campo[i].isDigit()) return false;
    const auto v = Currency::parseBR(campo);
    if (!v) return false;
    valor = *v;
    return true;
}

}  // namespace

QString ArquivoCupomComplementar() { return kPasta + QStringLiteral("CUPOM_COMPLEMENTAR.TXT"); }

QString ItemForaDoCupom(const LayoutCupomComplementar& layout, const ItemCupomComplementar& item)
{
    if (item.codigo < 0 || Currency(item.codigo) >= potencia(layout.digitosCodigo))
        return QStringLiteral("código do produto fora do campo de ") + QString::number(layout.digitosCodigo) +
               QStringLiteral(" dígitos");
    if (item.aliquota < 0 || item.aliquota > 99) return QStringLiteral("código da alíquota fora do campo de 2 dígitos");
    // The printer's fields: six integer digits of price, four of quantity, after rounding.
    if (item.precoUnitario.round(3, kvt::Rounding::HalfAwayFromZero) >= Currency(1000000))
        return QStringLiteral("preço unitário a partir de 1.000.000");
    if (item.quantidade.round(3, kvt::Rounding::HalfAwayFromZero) >= Currency(10000))
        return QStringLiteral("quantidade a partir de 10.000");
    if (item.quantidade <= Currency() || item.precoUnitario <= Currency())
        return QStringLiteral("quantidade ou preço sem valor");
    return {};
}

QString DescricaoItemNaoEmitido(const ItemCupomComplementar& item)
{
    return item.nome.trimmed() + QStringLiteral(" (") + Format(item.quantidade, QStringLiteral("##,##0.000")) + u' ' +
           item.unidade.trimmed() + u')';
}

QString LinhaCupomComplementar(const LayoutCupomComplementar& layout, const ItemCupomComplementar& item)
{
    const int q = layout.casasQuantidade;
    return Format(item.codigo, zeros(layout.digitosCodigo)) + ajustado(item.nome, 40) + ajustado(item.unidade, 2) +
           Format(item.aliquota, QStringLiteral("00")) + Format(item.quantidade, padrao(12 - q, q)) +
           Format(item.precoUnitario, padrao(10, 4)) + Format(item.valor, padrao(10, 2));
}

bool FimCupomComplementar(const QString& linha) { return linha.startsWith(QStringLiteral("FIM")); }

bool LeLinhaCupomComplementar(const LayoutCupomComplementar& layout, const QString& linha,
                              ItemCupomComplementar& item, QString* erro)
{
    auto recusa = [&](const QString& motivo) {
        if (erro) *erro = motivo;
        return false;
    };
    if (linha.size() != layout.largura())
        return recusa(QStringLiteral("linha com ") + QString::number(linha.size()) + QStringLiteral(" colunas, esperadas ") +
                      QString::number(layout.largura()));
    int p = 0;
    auto campo = [&](int largura) {
        const QString c = linha.mid(p, largura);
        p += largura;
        return c;
    };
    const QString codigo = campo(layout.digitosCodigo);
    ItemCupomComplementar i;
    i.nome = campo(40);
    i.unidade = campo(2);
    const QString aliquota = campo(2);
    bool ok1 = false, ok2 = false;
    i.codigo = codigo.toInt(&ok1);
    i.aliquota = aliquota.toInt(&ok2);
    if (!ok1 || !ok2 || !numero(campo(13), layout.casasQuantidade, i.quantidade) ||
        !numero(campo(15), 4, i.precoUnitario) || !numero(campo(13), 2, i.valor))
        return recusa(QStringLiteral("campo numérico inválido"));
    item = i;
    return true;
}

bool GravacaoCupomComplementar::cria(QString* erro)
{
    fecha();
    kvt::paths::makeFolder(kPasta);
    auto f = std::make_unique<QFile>(kvt::paths::toLocal(ArquivoCupomComplementar()));
    if (!f->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (erro) *erro = f->errorString();
        return false;
    }
    arquivo_ = std::move(f);
    return true;
}

bool GravacaoCupomComplementar::grava(const QString& linha)
{
    if (!arquivo_) return false;
    const QByteArray b = kvt::codec::toWindows1252(linha) + "\r\n";
    return arquivo_->write(b) == b.size() && arquivo_->flush();
}

bool GravacaoCupomComplementar::escreve(const ItemCupomComplementar& item)
{
    return grava(LinhaCupomComplementar(layout_, item));
}

bool GravacaoCupomComplementar::escreveFim() { return grava(QStringLiteral("FIM")); }

void GravacaoCupomComplementar::fecha()
{
    if (arquivo_) arquivo_->close();
    arquivo_.reset();
}

LeituraCupomComplementar LeCupomComplementar(const LayoutCupomComplementar& layout)
{
    LeituraCupomComplementar r;
    QFile f(kvt::paths::toLocal(ArquivoCupomComplementar()));
    if (!f.open(QIODevice::ReadOnly)) {
        r.erro = f.errorString();
        return r;
    }
    r.lido = true;
    const QStringList linhas = kvt::codec::fromWindows1252(f.readAll()).split(QStringLiteral("\r\n"));
    for (const QString& linha : linhas) {
        if (FimCupomComplementar(linha)) break;
        if (linha.isEmpty() && &linha == &linhas.last()) break;   // after the last CR LF
        ItemCupomComplementar item;
        QString erro;
        if (!LeLinhaCupomComplementar(layout, linha, item, &erro)) {
            r.linhaRecusada = linha;
            r.erro = erro;
            break;
        }
        r.itens.push_back(item);
        r.linhas << linha;
    }
    return r;
}

QString PrecoBematech(Currency preco) { return semSeparador(preco, QStringLiteral("000000.000")); }

QString QuantidadeBematech(Currency quantidade) { return semSeparador(quantidade, QStringLiteral("0000.000")); }

QString ValorBematech(Currency valor) { return semSeparador(valor, QStringLiteral("000000000000.00")); }

QString AjusteItemBematech(Currency valor) { return semSeparador(valor, QStringLiteral("00000000.00")); }

QString FormaDinheiroBematech() { return QStringLiteral("Dinheiro").leftJustified(16, u' '); }

QString RodapeCupomComplementar()
{
    QString telefone = LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Telefone Suporte"), gArquivoIni).trimmed();
    if (telefone.isEmpty()) telefone = QStringLiteral("(011) 3333-0000");
    return ajustado(QStringLiteral("Varneto Informatica - ") + telefone, 48) +
           ajustado(QStringLiteral("Sistemas para Automacao Comercial"), 48);
}

}  // namespace kvt::fiscal
