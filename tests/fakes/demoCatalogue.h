#pragma once

#include <QString>

class FakeMainService;

// The owner's catalogue on the demo service, over the demo branch menu (DemoMenu): the menu's
// groups and categories are the catalogue's, so a renamed or reordered group shows on the menu.
//
// - GET "product/groups?masterId" (an empty id: the groups of all the owner's restaurants),
//   POST "product/group?masterId", PUT "product/group?field=",
//   DELETE "product/group?id" (its categories go with it);
// - GET "product/categories?masterId&groupId", POST "product/category?masterId",
//   PUT "product/category?field=", DELETE "product/category?id";
// - GET "svgs": the group icons to choose from; GET "svg/ingreds": the ingredient icon library
//   (three groups with icons and one without);
// - GET "product/branches?productId", POST "branch/product", DELETE "branch/product?branchId&
//   productId": the product's branches, kept in "catalogue.branchProducts" ({"branchId",
//   "productId", "price", "isActive"});
// - GET "products": the menu's products and its take-away containers (as products whose
//   "isPackage" is set); PUT "product?field=" ("isActive", or "" for the whole record) and
//   DELETE "product?id"; POST "product" creates one (a name and a restaurant id needed), its
//   Base64 picture stored; PUT "product/image/change?productId" stores a picture (PNG or JPEG
//   bytes only) and answers {"name", "url"}, DELETE "product/image?productId" forgets it, and
//   GET "demo/uploads?id" serves the stored pictures.
// A missing restaurant or record id gets a failed envelope.
namespace DemoCatalogue {

void install(FakeMainService &service);

} // namespace DemoCatalogue
